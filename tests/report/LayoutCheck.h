#pragma once

#include "report/Document.h"
#include "report/Layout.h"
#include "report/TextMeasurer.h"

#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <utility>

// Checks a placed document the way a reader looks at the paper: every text's
// drawn extent (each line's width from where it starts, one line high) must
// lie inside its item's box, clear of every line, rectangle and frame, and
// clear of every other text; a text's white background must not hide a text
// drawn before it. A text printed over the blank of a label (a transparent
// one) may lie over that label's underscores and blanks, nothing else.
namespace reporttest {

namespace layoutcheck {

// Half the width of a printed line, and what counts as touching.
constexpr double HalfLine = 0.1;
constexpr double Touch = 0.02;

struct Ink
{
    int item = 0;
    int line = 0;
    QRectF rect;
};

inline bool overlap(const QRectF &a, const QRectF &b)
{
    return qMin(a.right(), b.right()) - qMax(a.left(), b.left()) > Touch
        && qMin(a.bottom(), b.bottom()) - qMax(a.top(), b.top()) > Touch;
}

// Whether a line from `from` to `to` crosses the extent (touching its edge
// is allowed: the glyphs keep clear of their line's outer edges).
inline bool crosses(const QRectF &ink, QPointF from, QPointF to)
{
    if (from.y() == to.y()) {
        const double y = from.y();
        return y > ink.top() + HalfLine && y < ink.bottom() - HalfLine
            && qMax(from.x(), to.x()) > ink.left() + Touch && qMin(from.x(), to.x()) < ink.right() - Touch;
    }
    const double x = from.x();
    return x > ink.left() - HalfLine + Touch && x < ink.right() + HalfLine - Touch
        && qMax(from.y(), to.y()) > ink.top() + HalfLine && qMin(from.y(), to.y()) < ink.bottom() - HalfLine;
}

inline QString describe(const tarvo::report::Primitive &p, int line)
{
    return QStringLiteral("%1 «%2»").arg(p.name, p.lines.value(line));
}

// The parts of a line of `p` that are neither underscores nor blanks, in mm.
inline QList<QPair<double, double>> solidParts(const tarvo::report::Primitive &p, int line,
                                               const tarvo::report::TextMeasurer &measurer)
{
    QList<QPair<double, double>> parts;
    const QString text = p.lines[line];
    const double left = p.lineLeft(line);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') || text[i] == QLatin1Char(' '))
            continue;
        parts << qMakePair(left + measurer.width(p.font, text.left(i)), left + measurer.width(p.font, text.left(i + 1)));
    }
    return parts;
}

} // namespace layoutcheck

// Every fault of the page, one sentence each; empty when the page is right.
inline QStringList layoutFaults(const tarvo::report::PreparedDocument &doc, int page = 0)
{
    using namespace tarvo::report;
    using namespace layoutcheck;
    QStringList faults;
    TextMeasurer measurer;
    const QList<Primitive> &items = doc.pages.value(page).items;
    const double printableLeft = doc.marginLeft - Touch;
    const double printableRight = doc.paperWidth - doc.marginLeft + Touch;

    QList<Ink> inks;
    for (int i = 0; i < items.size(); ++i) {
        const Primitive &p = items[i];
        if (p.kind != Primitive::Kind::Text)
            continue;
        if (!p.lines.isEmpty() && p.font.pointSize < Box::MinPointSize)
            faults << QStringLiteral("%1 is printed at %2 pt").arg(p.name).arg(p.font.pointSize);
        for (int l = 0; l < p.lines.size(); ++l) {
            if (p.lines[l].isEmpty())
                continue;
            const QRectF ink(p.lineLeft(l), p.lineTop(l), p.lineWidths.value(l), p.lineHeight);
            inks << Ink{i, l, ink};
            // Inside its box; a framed one clear of its frame.
            const double inset = p.framed ? HalfLine : 0.0;
            const QRectF box = p.rect.adjusted(inset - Touch, -Touch, Touch - inset, Touch);
            if (!box.contains(ink))
                faults << QStringLiteral("%1 leaves its box").arg(describe(p, l));
            if (ink.left() < printableLeft || ink.right() > printableRight)
                faults << QStringLiteral("%1 leaves the printable area").arg(describe(p, l));
        }
    }

    // Texts over texts.
    for (qsizetype a = 0; a < inks.size(); ++a) {
        for (qsizetype b = a + 1; b < inks.size(); ++b) {
            const Ink &x = inks[a];
            const Ink &y = inks[b];
            if (x.item == y.item || !overlap(x.rect, y.rect))
                continue;
            const Primitive &px = items[x.item];
            const Primitive &py = items[y.item];
            // A transparent text over a label's blank.
            auto overBlank = [&](const Ink &over, const Ink &under) {
                if (!items[over.item].transparent)
                    return false;
                for (const auto &part : solidParts(items[under.item], under.line, measurer)) {
                    if (qMin(part.second, over.rect.right()) - qMax(part.first, over.rect.left()) > Touch)
                        return false;
                }
                return true;
            };
            if (overBlank(x, y) || overBlank(y, x))
                continue;
            faults << QStringLiteral("%1 overlaps %2").arg(describe(px, x.line), describe(py, y.line));
        }
    }
    // White backgrounds over texts drawn before them.
    for (const Ink &ink : std::as_const(inks)) {
        for (int j = ink.item + 1; j < items.size(); ++j) {
            const Primitive &p = items[j];
            if (p.kind == Primitive::Kind::Text && !p.transparent && overlap(p.rect, ink.rect))
                faults << QStringLiteral("the box of %1 hides %2").arg(p.name, describe(items[ink.item], ink.line));
        }
    }
    // Lines, rectangles and frames through texts.
    for (int i = 0; i < items.size(); ++i) {
        const Primitive &p = items[i];
        QList<QPair<QPointF, QPointF>> segments;
        const QRectF r = p.rect;
        if (p.kind == Primitive::Kind::Line)
            segments << qMakePair(r.topLeft(), r.bottomRight());
        else if (p.kind == Primitive::Kind::Rect || (p.kind == Primitive::Kind::Text && p.framed))
            segments << qMakePair(r.topLeft(), r.topRight()) << qMakePair(r.bottomLeft(), r.bottomRight())
                     << qMakePair(r.topLeft(), r.bottomLeft()) << qMakePair(r.topRight(), r.bottomRight());
        for (const auto &segment : std::as_const(segments)) {
            for (const Ink &ink : std::as_const(inks)) {
                if (crosses(ink.rect, segment.first, segment.second))
                    faults << QStringLiteral("%1 runs through %2").arg(p.name, describe(items[ink.item], ink.line));
            }
        }
    }
    return faults;
}

} // namespace reporttest
