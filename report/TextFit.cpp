#include "report/TextFit.h"

#include "report/TextMeasurer.h"

#include <QRegularExpression>

#include <cmath>

namespace tarvo::report::textfit {

namespace {

// Tolerance of the millimetre comparisons, far below what shows on paper.
constexpr double Epsilon = 1e-6;

} // namespace

QStringList hardLines(const QString &text)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList lines = text.split(breaks);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList wrap(const QString &text, double width, const FontDef &font, const TextMeasurer &measurer)
{
    QStringList out;
    for (const QString &line : hardLines(text)) {
        if (measurer.width(font, line) <= width + Epsilon) {
            out << line;
            continue;
        }
        // Empty tokens stand for the second and further blanks of a run.
        const QStringList words = line.split(QLatin1Char(' '));
        QString current;
        bool started = false;
        for (const QString &word : words) {
            const QString candidate = started ? current + QLatin1Char(' ') + word : word;
            if (measurer.width(font, candidate) <= width + Epsilon) {
                current = candidate;
                started = true;
                continue;
            }
            // The word starts the next line, whole even where it is wider
            // than the box: no characters are lost.
            if (started && !current.isEmpty())
                out << current;
            current = word;
            started = true;
        }
        if (started && !current.isEmpty())
            out << current;
    }
    return out;
}

int linesThatFit(double boxHeight, double lineHeight, double lineSpacing)
{
    if (lineSpacing <= 0.0 || boxHeight < lineHeight)
        return 1;
    return 1 + int(std::floor((boxHeight - lineHeight) / lineSpacing + Epsilon));
}

} // namespace tarvo::report::textfit
