#include "report/TextFit.h"

#include "report/TextMeasurer.h"

#include <QRegularExpression>

#include <cmath>

namespace tarvo::report::textfit {

namespace {

// Tolerance of the millimetre comparisons, far below what shows on paper.
constexpr double Epsilon = 1e-6;

// The longest start of `word` (at least one character) that fits `width`.
qsizetype fittingPrefix(const QString &word, double width, const FontDef &font, const TextMeasurer &measurer)
{
    qsizetype n = 1;
    while (n < word.size() && measurer.width(font, word.left(n + 1)) <= width + Epsilon)
        ++n;
    return n;
}

// The longest end of `text` (at least one character) that fits `width`.
qsizetype fittingSuffix(const QString &text, double width, const FontDef &font, const TextMeasurer &measurer)
{
    qsizetype n = 1;
    while (n < text.size() && measurer.width(font, text.right(n + 1)) <= width + Epsilon)
        ++n;
    return n;
}

// Whether every hard line of the text fits the width and all of them the height.
bool fitsWhole(const QString &text, double width, double height, const FontDef &font,
               const TextMeasurer &measurer)
{
    const QStringList lines = hardLines(text);
    if (lines.size() > linesThatFit(height, measurer.lineHeight(font), measurer.lineSpacing(font)))
        return false;
    for (const QString &line : lines) {
        if (measurer.width(font, line) > width + Epsilon)
            return false;
    }
    return true;
}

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
            if (started && !current.isEmpty())
                out << current;
            // The word starts the next line; one wider than the box is broken
            // at its edge, piece by piece.
            QString rest = word;
            while (rest.size() > 1 && measurer.width(font, rest) > width + Epsilon) {
                const qsizetype n = fittingPrefix(rest, width, font, measurer);
                out << rest.left(n);
                rest = rest.mid(n);
            }
            current = rest;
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

bool isNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]*([.,][0-9]*)?([Ee][-+]?[0-9]+)?$"));
    return text.contains(QRegularExpression(QStringLiteral("[0-9]"))) && number.match(text).hasMatch();
}

QStringList breakNumber(const QString &text, double width, const FontDef &font, const TextMeasurer &measurer)
{
    QStringList lines;
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype n = fittingSuffix(rest, width, font, measurer);
        lines.prepend(rest.right(n));
        rest.chop(n);
    }
    return lines;
}

Fitted fit(const QString &text, const FontDef &font, double width, double height, bool shrink,
           const TextMeasurer &measurer)
{
    const bool number = isNumber(text);
    if (!number && !shrink) {
        QStringList lines = wrap(text, width, font, measurer);
        const int fit = linesThatFit(height, measurer.lineHeight(font), measurer.lineSpacing(font));
        while (lines.size() > fit)
            lines.removeLast();
        return Fitted{lines, font};
    }
    if (fitsWhole(text, width, height, font, measurer))
        return Fitted{hardLines(text), font};
    // Tenths of a point, from just below the font's own size down to the
    // smallest size allowed.
    FontDef smaller = font;
    const int from = int(std::lround(font.pointSize * 10.0)) - 1;
    const int to = int(std::lround(Box::MinPointSize * 10.0));
    for (int tenths = from; tenths >= to; --tenths) {
        smaller.pointSize = tenths / 10.0;
        if (fitsWhole(text, width, height, smaller, measurer))
            return Fitted{hardLines(text), smaller};
    }
    smaller.pointSize = qMin(font.pointSize, Box::MinPointSize);
    if (number) {
        // Cut only where even these lines overflow the room: no amount the
        // store can hold comes near that, only digits standing for a name.
        QStringList lines = breakNumber(text, width, smaller, measurer);
        const int fit = linesThatFit(height, measurer.lineHeight(smaller), measurer.lineSpacing(smaller));
        if (lines.size() > fit) {
            // As many of its first characters as the room holds.
            lines = wrap(text, width, smaller, measurer);
            while (lines.size() > fit)
                lines.removeLast();
        }
        return Fitted{lines, smaller};
    }
    return fit(text, smaller, width, height, false, measurer);
}

} // namespace tarvo::report::textfit
