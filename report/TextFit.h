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
// word wider than the box is broken at the box's edge and goes on on the
// next line. Hard breaks stay; blanks inside a line are kept as they are.
QStringList wrap(const QString &text, double width, const FontDef &font, const TextMeasurer &measurer);

// How many lines of this height and spacing fit in `boxHeight`; at least one.
int linesThatFit(double boxHeight, double lineHeight, double lineSpacing);

// Whether the text is a number as the reports print them: digits with an
// optional sign, decimal separator (full stop or comma) and exponent
// ("451,5", ",50", "-12", "0401060", "1,5E20").
bool isNumber(const QString &text);

// A number too wide for its room at the smallest size, broken into lines
// from its end: the last line holds as many of its last characters as fit,
// the line before it as many of the ones before, and so on.
QStringList breakNumber(const QString &text, double width, const FontDef &font, const TextMeasurer &measurer);

// A text fitted to its room: its lines and the font they print in.
struct Fitted
{
    QStringList lines;
    FontDef font;
};

// Fits `text` into a room `width` mm wide and `height` mm high: numbers
// (and, with `shrink`, any text) at the largest size from the font's own
// down to Box::MinPointSize, in steps of a tenth of a point, at which they
// fit on one line; a number that fits at no size is broken into lines at
// the smallest one and never cut. Any other text wraps at blanks and is cut
// to the lines that fit the height.
Fitted fit(const QString &text, const FontDef &font, double width, double height, bool shrink,
           const TextMeasurer &measurer);

} // namespace textfit
} // namespace tarvo::report
