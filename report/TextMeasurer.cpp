#include "report/TextMeasurer.h"

#include <QtMath>

namespace tarvo::report {

QFont TextMeasurer::font(const FontSpec &spec)
{
    QFont f(spec.family);
    if (spec.family == QLatin1String("Arial"))
        f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    else if (spec.family == QLatin1String("Times New Roman"))
        f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    // Points to 1/720 inch: ten units per point.
    f.setPixelSize(qMax(1, qRound(spec.pointSize * UnitsPerInch / 72.0)));
    f.setBold(spec.bold);
    // Unhinted outlines scale exactly, so measuring and drawing agree at every size.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QFontMetricsF &TextMeasurer::metrics(const FontSpec &spec) const
{
    const QString key = QStringLiteral("%1|%2|%3").arg(spec.family).arg(spec.pointSize).arg(spec.bold);
    auto it = m_metrics.find(key);
    if (it == m_metrics.end())
        it = m_metrics.insert(key, QFontMetricsF(font(spec)));
    return it.value();
}

double TextMeasurer::width(const FontSpec &spec, const QString &text) const
{
    return metrics(spec).horizontalAdvance(text) / UnitsPerMm;
}

double TextMeasurer::lineHeight(const FontSpec &spec) const
{
    return metrics(spec).height() / UnitsPerMm;
}

double TextMeasurer::lineSpacing(const FontSpec &spec) const
{
    return metrics(spec).lineSpacing() / UnitsPerMm;
}

} // namespace tarvo::report
