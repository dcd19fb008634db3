/*
 * Draws one prepared page in two passes: first every text primitive, cleared to white unless
 * transparent and written line by line in its fitted font, then all lines, rectangles and text
 * frames with one shared pen, so shapes show over text backgrounds. Millimetre rectangles become
 * painter units through TextMeasurer::UnitsPerMm.
 */
#include "report/PagePainter.h"

#include "report/Document.h"
#include "report/TextMeasurer.h"

#include <QPainter>
#include <QPen>

namespace tarvo::report {

namespace {

// Width on paper of lines, rectangles and frames, in millimetres.
constexpr double LineWidthMm = 0.2;

QRectF toUnits(const QRectF &mm)
{
    const double k = TextMeasurer::UnitsPerMm;
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

Qt::Alignment alignment(Align align)
{
    switch (align) {
    case Align::Left:
        return Qt::AlignLeft;
    case Align::Centre:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

void drawText(const Primitive &p, QPainter &painter)
{
    const QRectF box = toUnits(p.rect);
    if (!p.transparent)
        painter.fillRect(box, Qt::white);
    // An empty text still clears its background before this return.
    if (p.lines.isEmpty())
        return;
    painter.setFont(TextMeasurer::font(p.font));
    const double k = TextMeasurer::UnitsPerMm;
    for (int i = 0; i < p.lines.size(); ++i) {
        // Each line is placed at the primitive's own lineTop(i), which carries the paginator's
        // lead and spacing; TextDontClip lets glyphs reach past the line box.
        const QRectF lineBox(box.left(), p.lineTop(i) * k, box.width(), p.lineHeight * k);
        painter.drawText(lineBox, int(alignment(p.align) | Qt::AlignTop | Qt::TextDontClip),
                         p.lines[i]);
    }
}

} // namespace

void PagePainter::paint(const PreparedDocument &document, int page, QPainter &painter)
{
    if (page < 0 || page >= document.pages.size())
        return;
    const QList<Primitive> &items = document.pages[page].items;
    // save and restore return the caller's pen, brush and render hints unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    for (const Primitive &p : items) {
        if (p.kind == Primitive::Kind::Text)
            drawText(p, painter);
    }

    // Thin lines stay at least one device pixel wide at any zoom.
    const double scale = qMax(1e-9, painter.worldTransform().m11());
    QPen pen(Qt::black);
    pen.setWidthF(qMax(LineWidthMm * TextMeasurer::UnitsPerMm, 1.0 / scale));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (const Primitive &p : items) {
        const QRectF r = toUnits(p.rect);
        // A line's rect has zero width or height, so its two corners are its ends.
        if (p.kind == Primitive::Kind::Line)
            painter.drawLine(r.topLeft(), r.bottomRight());
        else if (p.kind == Primitive::Kind::Rect || (p.kind == Primitive::Kind::Text && p.framed))
            painter.drawRect(r);
    }
    painter.restore();
}

} // namespace tarvo::report
