#pragma once

#include "report/Layout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

namespace tarvo::report {

// Font metrics in millimetres. Text is laid out and drawn in one fixed unit,
// a tenth of a point (1/720 inch), with pixel-sized fonts, so a line measures
// the same on the page, in the preview at any zoom, on a printer and in a
// PDF. "Arial" and "Times New Roman" resolve to their metric-compatible
// Liberation faces where the originals are missing.
class TextMeasurer
{
public:
    static constexpr double UnitsPerInch = 720.0;
    static constexpr double UnitsPerMm = UnitsPerInch / 25.4;

    // The font as drawn in units of 1/720 inch.
    static QFont font(const FontDef &def);

    double width(const FontDef &def, const QString &text) const;
    double lineHeight(const FontDef &def) const;
    double ascent(const FontDef &def) const;
    double lineSpacing(const FontDef &def) const;

private:
    const QFontMetricsF &metrics(const FontDef &def) const;

    mutable QHash<QString, QFontMetricsF> m_metrics;
};

} // namespace tarvo::report
