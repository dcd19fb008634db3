#pragma once

#include <QWidget>

namespace tarvo::report {

struct PreparedDocument;

// One page of a prepared document drawn as a sheet of paper at a zoom
// factor (1.0: the paper's real size on this screen).
class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(const PreparedDocument &document, QWidget *parent = nullptr);

    void setPage(int page);
    int page() const { return m_page; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // Screen pixels per millimetre at zoom 1.0.
    double pixelsPerMm() const;
    // The sheet's size in pixels at `zoom`.
    QSize sheetSize(double zoom) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PreparedDocument &m_document;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace tarvo::report
