#pragma once

#include "report/Document.h"
#include "report/Export.h"

#include <QDialog>

#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;

namespace tarvo::report {

class PageView;

// The modal preview of a prepared document, from which the user prints it
// or saves it. One page at a time; zoom to the whole page, to the page's
// width or in steps; paging with the page number shown; printing through
// the system's print dialog; saving as PDF, plain text, comma-separated
// text or HTML where export components for them exist.
//
// Keys: PgUp/PgDn the previous/next page, Home/End the first/last, + and -
// zoom, Ctrl+P prints, Ctrl+S saves, Escape closes.
class PreviewDialog : public QDialog
{
    Q_OBJECT
public:
    enum class ZoomMode { Steps, FitPage, FitWidth };

    explicit PreviewDialog(const PreparedDocument &document, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    // Shows the document modally; returns when the user closes the preview.
    static void preview(const PreparedDocument &document, QWidget *parent = nullptr);

    const PreparedDocument &document() const { return m_document; }

    int page() const;
    int pageCount() const { return m_document.pageCount(); }
    void setPage(int page);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    double zoom() const;
    ZoomMode zoomMode() const { return m_mode; }
    // A zoom of its own: 1.0 is the paper's real size on the screen.
    void setZoom(double zoom);
    void zoomIn();
    void zoomOut();
    void fitPage();
    void fitWidth();

    // The print dialog, then printing of the chosen pages.
    void print();
    // Prints the pages of the printer's range (every page when none is set)
    // on `printer`. Throws ReportError when printing cannot start.
    void printTo(QPrinter &printer);
    // What the file dialog offers: PDF, and the formats of the export
    // components that exist (ExportFilter).
    static QList<ExportFormat> saveFormats();
    // The file dialog, then saving in the format chosen there.
    void save();
    // Throws ReportError when the file cannot be written.
    void saveTo(const QString &path, ExportFormat format);

    // A command of the document's own holder, on the tool bar after
    // "Сохранить...": `handler` runs guarded (an error it lets out goes to
    // the error box) while the preview stays open.
    QAction *addDocumentCommand(const char *name, const QString &text, std::function<void()> handler);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QAction *addCommand(const char *name, const QString &text, const QList<QKeySequence> &keys);
    void setZoomFactor(double zoom, ZoomMode mode);
    void applyFit();
    void updateControls();

    PreparedDocument m_document;
    QToolBar *m_tools;
    QAction *m_afterSave;
    QScrollArea *m_scroll;
    PageView *m_view;
    QLabel *m_pageLabel;
    QLabel *m_zoomLabel;
    QAction *m_first;
    QAction *m_prior;
    QAction *m_next;
    QAction *m_last;
    QAction *m_zoomIn;
    QAction *m_zoomOut;
    ZoomMode m_mode = ZoomMode::FitWidth;
};

} // namespace tarvo::report
