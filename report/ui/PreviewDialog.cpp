/*
 * Builds the modal preview: a tool bar of zoom, paging, print, save and close commands above a
 * scroll area holding one PageView of the dialog's own document. Every page change goes through
 * setPage and every zoom change through setZoomFactor. Both update the view, then call
 * updateControls to refresh the labels and enable the commands. In FitPage and FitWidth modes the
 * zoom is recomputed from the viewport on each show and resize, while step zoom stays fixed. Print
 * and save run through guarded connections and hand the document to paintPages or exportDocument.
 */
#include "report/ui/PreviewDialog.h"

#include "report/ExportFilter.h"
#include "report/ReportError.h"
#include "report/ui/PageView.h"
#include "ui/Guard.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tarvo::report {

namespace {

// Factors used by zoomIn and zoomOut. setZoomFactor clamps any zoom to the range from half the
// first step (0.125) up to the last step (4.0).
constexpr std::array ZoomSteps{0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
// Room around the sheet inside the scroll area.
constexpr int Gap = 12;

// A file-dialog filter text, the suffix appended when the chosen name has no offered extension,
// and the export format both stand for.
struct SaveChoice
{
    const char *filter;
    const char *suffix;
    ExportFormat format;
};

// The order here does not set the dialog's order; save lists only the entries whose format
// saveFormats returns, in that list's order.
const SaveChoice SaveChoices[] = {
    {"Документ PDF (*.pdf)", "pdf", ExportFormat::Pdf},
    {"Текст (*.txt)", "txt", ExportFormat::Text},
    {"Текст с разделителями-запятыми (*.csv)", "csv", ExportFormat::Csv},
    {"Страница HTML (*.htm *.html)", "htm", ExportFormat::Html},
};

} // namespace

PreviewDialog::PreviewDialog(const PreparedDocument &document, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("fmPreview"));
    setWindowTitle(QStringLiteral("Предварительный просмотр"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(true);

    // m_tools is kept so that addDocumentCommand can insert commands later.
    auto *tools = m_tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("tbPreview"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);

    QAction *fitPageAction = addCommand("acFitPage", QStringLiteral("Страница целиком"), {});
    QAction *fitWidthAction = addCommand("acFitWidth", QStringLiteral("По ширине"), {});
    // Keypad keys carry KeypadModifier, and Equal is a separate key from Plus, so each needs its
    // own sequence to zoom.
    m_zoomOut = addCommand("acZoomOut", QStringLiteral("Уменьшить"),
                           {QKeySequence(Qt::Key_Minus), QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)});
    m_zoomIn = addCommand("acZoomIn", QStringLiteral("Увеличить"),
                          {QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal),
                           QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)});
    m_first = addCommand("acFirstPage", QStringLiteral("|<"), {QKeySequence(Qt::Key_Home)});
    m_prior = addCommand("acPriorPage", QStringLiteral("<"), {QKeySequence(Qt::Key_PageUp)});
    m_next = addCommand("acNextPage", QStringLiteral(">"), {QKeySequence(Qt::Key_PageDown)});
    m_last = addCommand("acLastPage", QStringLiteral(">|"), {QKeySequence(Qt::Key_End)});
    QAction *printAction = addCommand("acPrint", QStringLiteral("Печать..."), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    QAction *saveAction = addCommand("acSave", QStringLiteral("Сохранить..."), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    QAction *closeAction = addCommand("acClose", QStringLiteral("Закрыть"), {});
    m_first->setToolTip(QStringLiteral("Первая страница (Home)"));
    m_prior->setToolTip(QStringLiteral("Предыдущая страница (PgUp)"));
    m_next->setToolTip(QStringLiteral("Следующая страница (PgDn)"));
    m_last->setToolTip(QStringLiteral("Последняя страница (End)"));

    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lbPage"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("lbZoom"));
    m_zoomLabel->setContentsMargins(8, 0, 8, 0);

    tools->addAction(fitPageAction);
    tools->addAction(fitWidthAction);
    tools->addAction(m_zoomOut);
    tools->addWidget(m_zoomLabel);
    tools->addAction(m_zoomIn);
    tools->addSeparator();
    tools->addAction(m_first);
    tools->addAction(m_prior);
    tools->addWidget(m_pageLabel);
    tools->addAction(m_next);
    tools->addAction(m_last);
    tools->addSeparator();
    tools->addAction(printAction);
    tools->addAction(saveAction);
    // This separator marks where addDocumentCommand inserts, so Close stays last after any added
    // commands.
    m_afterSave = tools->addSeparator();
    tools->addAction(closeAction);

    // The view is built from the member, not the argument, so its reference points at the copy
    // that lives as long as the dialog.
    m_view = new PageView(m_document);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("saPages"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setWidget(m_view);
    // The view keeps the size setZoom gives it, so a large sheet scrolls instead of being
    // squeezed, and AlignCenter centres a small one.
    m_scroll->setWidgetResizable(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_scroll, 1);

    connect(fitPageAction, &QAction::triggered, this, &PreviewDialog::fitPage);
    connect(fitWidthAction, &QAction::triggered, this, &PreviewDialog::fitWidth);
    connect(m_zoomIn, &QAction::triggered, this, &PreviewDialog::zoomIn);
    connect(m_zoomOut, &QAction::triggered, this, &PreviewDialog::zoomOut);
    connect(m_first, &QAction::triggered, this, &PreviewDialog::firstPage);
    connect(m_prior, &QAction::triggered, this, &PreviewDialog::priorPage);
    connect(m_next, &QAction::triggered, this, &PreviewDialog::nextPage);
    connect(m_last, &QAction::triggered, this, &PreviewDialog::lastPage);
    // Unlike the paging slots, print and save can throw, for example ReportError; the guard takes
    // what they let out so it does not leave the slot.
    ui::connectGuarded(printAction, &QAction::triggered, this, &PreviewDialog::print);
    ui::connectGuarded(saveAction, &QAction::triggered, this, &PreviewDialog::save);
    // Escape also ends the dialog through QDialog's own reject.
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);

    // Most of the screen: a page of A4 readable at its width.
    QSize size(900, 1000);
    // Width becomes at most 900 px or nine tenths of the available width, and height nine tenths
    // of the available height; without a primary screen, 900 by 1000 stays.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        size = QSize(qMin(size.width(), area.width() * 9 / 10), area.height() * 9 / 10);
    }
    resize(size);
    // m_mode starts as FitWidth, but the fitted zoom comes only when showEvent calls applyFit;
    // until then the view is at 1.0.
    updateControls();
}

PreviewDialog::~PreviewDialog() = default;

void PreviewDialog::preview(const PreparedDocument &document, QWidget *parent)
{
    // exec blocks until the dialog closes, and the stack dialog with its document copy is then
    // destroyed.
    PreviewDialog dialog(document, parent);
    dialog.exec();
}

QAction *PreviewDialog::addCommand(const char *name, const QString &text, const QList<QKeySequence> &keys)
{
    // Each command is also added to the dialog with a window-wide shortcut, so its keys work
    // whichever child has focus.
    auto *action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

int PreviewDialog::page() const
{
    return m_view->page();
}

void PreviewDialog::setPage(int page)
{
    // With no pages there is no range to clamp to, so the page stays 0 and nothing changes.
    if (pageCount() == 0)
        return;
    // Clamping makes priorPage on the first page and nextPage on the last page do nothing harmful;
    // each page change scrolls back to the page's top.
    m_view->setPage(std::clamp(page, 0, pageCount() - 1));
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void PreviewDialog::firstPage() { setPage(0); }
void PreviewDialog::priorPage() { setPage(page() - 1); }
void PreviewDialog::nextPage() { setPage(page() + 1); }
void PreviewDialog::lastPage() { setPage(pageCount() - 1); }

double PreviewDialog::zoom() const
{
    return m_view->zoom();
}

void PreviewDialog::setZoomFactor(double zoom, ZoomMode mode)
{
    // The mode is stored first, so fitted zooms keep their fit mode, while setZoom, zoomIn and
    // zoomOut switch to Steps and stop resizes from refitting.
    m_mode = mode;
    m_view->setZoom(std::clamp(zoom, ZoomSteps.front() / 2.0, ZoomSteps.back()));
    updateControls();
}

void PreviewDialog::setZoom(double zoom)
{
    setZoomFactor(zoom, ZoomMode::Steps);
}

void PreviewDialog::zoomIn()
{
    for (double step : ZoomSteps) {
        // The 1e-6 margin skips a step equal to the current zoom: at 1.0 zoomIn goes to 1.25, at a
        // fitted 0.83 it goes to 1.0, and at 4.0 no step is larger, so nothing happens.
        if (step > zoom() + 1e-6) {
            setZoomFactor(step, ZoomMode::Steps);
            return;
        }
    }
}

void PreviewDialog::zoomOut()
{
    for (auto it = ZoomSteps.rbegin(); it != ZoomSteps.rend(); ++it) {
        // Mirror of zoomIn: a fitted 0.83 steps to 0.75, and at 0.25 or below no smaller step
        // exists.
        if (*it < zoom() - 1e-6) {
            setZoomFactor(*it, ZoomMode::Steps);
            return;
        }
    }
}

void PreviewDialog::fitPage()
{
    m_mode = ZoomMode::FitPage;
    applyFit();
}

void PreviewDialog::fitWidth()
{
    m_mode = ZoomMode::FitWidth;
    applyFit();
}

void PreviewDialog::applyFit()
{
    // Zoom is room divided by the sheet at real size. A 210 mm sheet at 96 dpi is 794 px. A 900 px
    // viewport leaves 876 px of room, and with a 17 px scroll bar FitWidth gives 859 / 794, about
    // 1.08.
    const QSize sheet = m_view->sheetSize(1.0);
    // A sheet of zero size would divide by zero below.
    if (sheet.isEmpty())
        return;
    // maximumViewportSize leaves out the scroll bars. FitWidth subtracts a vertical bar's width,
    // since a page taller than the room shows one. FitPage does not, because the whole page fits.
    const QSize room = m_scroll->maximumViewportSize() - QSize(2 * Gap, 2 * Gap);
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    double zoom = 1.0;
    if (m_mode == ZoomMode::FitPage)
        zoom = qMin(double(room.width()) / sheet.width(), double(room.height()) / sheet.height());
    else if (m_mode == ZoomMode::FitWidth)
        zoom = double(room.width() - scrollBar) / sheet.width();
    else
        return;
    // The 0.05 floor keeps a tiny window from giving a zero or negative zoom; setZoomFactor then
    // raises it to 0.125.
    setZoomFactor(qMax(zoom, 0.05), m_mode);
}

void PreviewDialog::resizeEvent(QResizeEvent *event)
{
    // applyFit returns at once in Steps mode, so only fit modes follow the window's size.
    QDialog::resizeEvent(event);
    applyFit();
}

void PreviewDialog::showEvent(QShowEvent *event)
{
    // The first fit happens here, once the dialog has its shown size.
    QDialog::showEvent(event);
    applyFit();
}

void PreviewDialog::updateControls()
{
    const int count = pageCount();
    // Pages are shown counted from 1; an empty document reads 0 of 0.
    m_pageLabel->setText(QStringLiteral("Страница %1 из %2").arg(count ? page() + 1 : 0).arg(count));
    m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(zoom() * 100.0)));
    // With no pages, count - 1 is -1, so next and last stay disabled as well as first and prior.
    m_first->setEnabled(page() > 0);
    m_prior->setEnabled(page() > 0);
    m_next->setEnabled(page() < count - 1);
    m_last->setEnabled(page() < count - 1);
    m_zoomIn->setEnabled(zoom() < ZoomSteps.back() - 1e-6);
    // Zoom out turns off at 0.25 or below, so a fitted zoom under 0.25 can only go up by steps.
    m_zoomOut->setEnabled(zoom() > ZoomSteps.front() + 1e-6);
}

void PreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.name);
    // The offered range is every page, counted from 1 as the print dialog counts.
    printer.setFromTo(1, pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    dialog.setMinMax(1, pageCount());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}

void PreviewDialog::printTo(QPrinter &printer)
{
    // Full page with zero margins and the document's own paper size, so drawing starts at the
    // paper's corner rather than inside the printer's margins.
    printer.setFullPage(true);
    // FuzzyMatch lets a size close to a standard one be taken as that standard size.
    const QPageSize size(QSizeF(m_document.paperWidth, m_document.paperHeight), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    int first = 0;
    int last = pageCount() - 1;
    // Printer pages count from 1, so a range of 2 to 5 prints indexes 1 to 4, cut at the last
    // page. A PageRange whose fromPage is 0, and any other range, print every page.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = qMin(last, printer.toPage() - 1);
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        first = last = page();
    }
    paintPages(m_document, printer, first, last);
}

QList<ExportFormat> PreviewDialog::saveFormats()
{
    // PDF always comes first and keeps the filter list non-empty; export formats follow in
    // availableFormats order, with duplicates skipped.
    QList<ExportFormat> formats{ExportFormat::Pdf};
    for (ExportFormat f : ExportFilter::availableFormats()) {
        if (!formats.contains(f))
            formats << f;
    }
    return formats;
}

void PreviewDialog::save()
{
    QList<const SaveChoice *> choices;
    QStringList filters;
    // A format without a SaveChoice entry gets no filter and is not offered.
    for (ExportFormat format : saveFormats()) {
        for (const SaveChoice &c : SaveChoices) {
            if (c.format == format) {
                choices << &c;
                filters << QString::fromUtf8(c.filter);
            }
        }
    }
    // This holds the initially selected filter, and after the dialog it holds the one the user
    // chose.
    QString filter = filters.first();
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить отчет"),
                                                QDir::current().filePath(m_document.name + QStringLiteral(".pdf")),
                                                filters.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    ExportFormat format = ExportFormat::Pdf;
    // A format that formatForFileName finds and saveFormats offers is kept. Otherwise the chosen
    // filter decides and its suffix is appended, so "report" saved with the text filter becomes
    // "report.txt".
    if (!formatForFileName(path, &format) || !saveFormats().contains(format)) {
        // No extension of an offered format: the chosen type's.
        const SaveChoice *choice = choices.first();
        for (const SaveChoice *c : std::as_const(choices)) {
            if (filter == QString::fromUtf8(c->filter))
                choice = c;
        }
        format = choice->format;
        path += QLatin1Char('.') + QString::fromLatin1(choice->suffix);
    }
    saveTo(path, format);
}

void PreviewDialog::saveTo(const QString &path, ExportFormat format)
{
    // The CSV separator is passed whatever the format.
    exportDocument(m_document, format, path, ExportFilter::csvSeparator());
}

QAction *PreviewDialog::addDocumentCommand(const char *name, const QString &text, std::function<void()> handler)
{
    QAction *action = addCommand(name, text, {});
    // Inserting before m_afterSave puts each new command after Save and after earlier document
    // commands, and keeps the separator and Close at the end.
    m_tools->insertAction(m_afterSave, action);
    ui::connectGuarded(action, &QAction::triggered, this, std::move(handler));
    return action;
}

} // namespace tarvo::report
