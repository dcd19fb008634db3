/*
 * Draws the program's small icons with QPainter instead of loading image files. Each public
 * function passes a drawing lambda to drawn. drawn paints it on a 16-unit grid into transparent
 * pixmaps of 16 and 32 pixels. It adds each pixmap together with a greyed copy from disabledOf for
 * the Disabled mode. Every icon therefore comes in two sizes and looks unavailable on a disabled
 * button.
 */
#include "ui/Glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace tarvo::ui::glyphs {

namespace {

// The picture of a disabled button: its shape in a pale grey, a third as
// opaque, so that it reads as unavailable beside the coloured pictures.
QPixmap disabledOf(const QPixmap &pixmap)
{
    // ARGB32 stores one QRgb per pixel, so each scan line can be read as an array of QRgb.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgba(160, 160, 160, qAlpha(line[x]) / 3);
    }
    return QPixmap::fromImage(image);
}

// Draws a picture on a 16 x 16 grid at 16 and 32 pixels.
QIcon drawn(const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        // The transparent fill means only the drawn strokes show on the button.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The lambdas draw in 16-unit coordinates; at 32 pixels the scale is 2.0, so the point (8,
        // 8) lands at (16, 16).
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        // The painter is ended before the pixmap is added to the icon and greyed.
        p.end();
        icon.addPixmap(pixmap);
        icon.addPixmap(disabledOf(pixmap), QIcon::Disabled);
    }
    return icon;
}

} // namespace

QIcon ok()
{
    return drawn([](QPainter &p) {
        // Round caps and joins soften the ends and the corner of the thick 2.6 stroke; the tick
        // runs down to (6.5, 12.5), then up to the top right.
        QPen pen(QColor(0, 140, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        p.drawPath(tick);
    });
}

QIcon cancel()
{
    return drawn([](QPainter &p) {
        QPen pen(QColor(200, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        // The two diagonals of the square from 3.5 to 12.5 cross at its centre, (8, 8).
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

QIcon print()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        // The .5 coordinates put the 1-pixel outlines on pixel centres, so they stay crisp at 16
        // pixels.
        p.drawRect(QRectF(4.5, 1.5, 7, 5));      // paper in
        p.setBrush(QColor(170, 170, 170));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);  // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4.5));   // paper out
        p.setPen(QPen(QColor(0, 160, 0), 1.2));
        // A green status dot on the printer body, drawn with a 1.2 pen.
        p.drawPoint(QPointF(12.5, 8.5));
    });
}

QIcon calculator()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(220, 220, 220));
        p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
        p.setBrush(QColor(180, 220, 180));
        p.drawRect(QRectF(4.5, 2.5, 7, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        // The 3 x 3 keys sit at a pitch of 2.5: the columns start at 4.5, 7.0 and 9.5, so the last
        // key ends at 11.1, inside the display's right edge at 11.5.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(4.5 + col * 2.5, 7.5 + row * 2.5, 1.6, 1.6));
        }
    });
}

QIcon calendar()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 2.5, 13, 12));
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(1.5, 2.5, 13, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        // The four columns at a pitch of 3 start at x = 3, 6, 9 and 12, so the last ends at 13.6,
        // inside the sheet's edge at 14.5. The rows start at y = 7, below the red band that ends
        // at 5.5.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col)
                p.drawRect(QRectF(3 + col * 3, 7 + row * 2.5, 1.6, 1.4));
        }
    });
}

QIcon plus()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(40, 40, 40), 2.4, Qt::SolidLine, Qt::FlatCap));
        // Flat caps end the strokes exactly at 3 and 13, so both arms span 10 units centred on (8,
        // 8).
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
    });
}

QIcon minus()
{
    return drawn([](QPainter &p) {
        p.setPen(QPen(QColor(40, 40, 40), 2.4, Qt::SolidLine, Qt::FlatCap));
        // This is the same bar as the plus's horizontal stroke, so the add and delete pictures
        // match.
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
    });
}

QIcon edit()
{
    return drawn([](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40));
        // The triangle is filled with no outline: its apex is at (8, 4) and its base runs from 3
        // to 13 at y = 11.
        const QPointF triangle[] = {QPointF(8, 4), QPointF(13, 11), QPointF(3, 11)};
        p.drawPolygon(triangle, 3);
    });
}

} // namespace tarvo::ui::glyphs
