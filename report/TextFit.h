#pragma once

#include "report/Layout.h"

#include <QStringList>

namespace tarvo::report {

class TextMeasurer;

// How a text fits its box.
namespace textfit {

// The text's lines at its hard breaks (CR LF, LF or CR each count once);
// breaks at the very end make no empty lines.
QStringList hardLines(const QString &text);

// The text broken at blanks so that each line is at most `width` mm wide; a
// word wider than the box stands whole on its own line. Hard breaks stay;
// blanks inside a line are kept as they are.
QStringList wrap(const QString &text, double width, const FontDef &font, const TextMeasurer &measurer);

// How many lines of this height and spacing fit in `boxHeight`; at least one.
int linesThatFit(double boxHeight, double lineHeight, double lineSpacing);

} // namespace textfit
} // namespace tarvo::report
