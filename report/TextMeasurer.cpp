/*
 * Turns a FontDef into a pixel-sized font measured in tenths of a point, and reports its widths
 * and heights in millimetres by dividing those unit measures by UnitsPerMm. Each family, size and
 * weight gets one QFontMetricsF, built on first use and kept in m_metrics for later calls.
 */
#include "report/TextMeasurer.h"

#include <QtMath>

namespace tarvo::report {

QFont TextMeasurer::font(const FontDef &def)
{
    // The pixel size below is pointSize times ten: 9.5 pt gives 95 units, and any size that rounds
    // below one unit is raised to one.
    QFont f(def.family);
    if (def.family == QLatin1String("Arial"))
        f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    else if (def.family == QLatin1String("Times New Roman"))
        f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    // Points to 1/720 inch: ten units per point.
    f.setPixelSize(qMax(1, qRound(def.pointSize * UnitsPerInch / 72.0)));
    f.setBold(def.bold);
    // Unhinted outlines scale exactly, so measuring and drawing agree at every size.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QFontMetricsF &TextMeasurer::metrics(const FontDef &def) const
{
    // Only family, size and bold make up the key, so FontDefs that agree in these share one cached
    // entry.
    const QString key = QStringLiteral("%1|%2|%3").arg(def.family).arg(def.pointSize).arg(def.bold);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, QFontMetricsF(font(def)));
    return it.value();
}

double TextMeasurer::width(const FontDef &def, const QString &text) const
{
    return metrics(def).horizontalAdvance(text) / UnitsPerMm;
}

double TextMeasurer::lineHeight(const FontDef &def) const
{
    return metrics(def).height() / UnitsPerMm;
}

double TextMeasurer::ascent(const FontDef &def) const
{
    return metrics(def).ascent() / UnitsPerMm;
}

double TextMeasurer::lineSpacing(const FontDef &def) const
{
    return metrics(def).lineSpacing() / UnitsPerMm;
}

} // namespace tarvo::report
