/*
 * Draws one page of a prepared document on a white widget sized to the paper at the current zoom.
 * setZoom resizes the widget to sheetSize. Painting scales the painter from the 1/720-inch units
 * PagePainter draws in to screen pixels.
 */
#include "report/ui/PageView.h"

#include "report/Document.h"
#include "report/PagePainter.h"
#include "report/TextMeasurer.h"

#include <QPainter>

#include <cmath>

namespace tarvo::report {

PageView::PageView(const PreparedDocument &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("PageView"));
    // paintEvent fills the whole rectangle itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

void PageView::setPage(int page)
{
    m_page = page;
    update();
}

void PageView::setZoom(double zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    update();
}

double PageView::pixelsPerMm() const
{
    return logicalDpiX() / 25.4;
}

QSize PageView::sheetSize(double zoom) const
{
    const double k = pixelsPerMm() * zoom;
    return QSize(int(std::lround(m_document.paperWidth * k)), int(std::lround(m_document.paperHeight * k)));
}

QSize PageView::sizeHint() const
{
    return sheetSize(m_zoom);
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::darkGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // At 96 dpi and zoom 1, pixelsPerMm is about 3.78 and UnitsPerMm about 28.35, so one drawing
    // unit becomes about 0.13 px.
    const double scale = pixelsPerMm() * m_zoom / TextMeasurer::UnitsPerMm;
    painter.scale(scale, scale);
    PagePainter::paint(m_document, m_page, painter);
}

} // namespace tarvo::report
