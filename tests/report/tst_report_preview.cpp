// The modal preview: paging by buttons and keys with the page number shown,
// zoom to the page, to its width and in steps, printing to a PDF printer,
// saving in every format, from the file dialog too, and Escape closing it.
#include "tests/common/TestMain.h"
#include "PdfWords.h"

#include "report/ExportFilter.h"
#include "report/LayoutBuilder.h"
#include "report/Paginator.h"
#include "report/RowSource.h"
#include "report/TextMeasurer.h"
#include "report/ui/PageView.h"
#include "report/ui/PreviewDialog.h"
#include "tests/common/Modal.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::report;
using namespace tarvo::report::build;
using namespace reporttest;

namespace {

// Three pages: a title, then 60 rows of 10 mm with a header on every page.
PreparedDocument threePages()
{
    // The title is 30 mm, and 60 detail rows of 10 mm make 600 mm. Together with the repeated
    // column header, they spill onto three A4 pages.
    Layout l;
    l.name = QStringLiteral("qrList");
    l.driver = QStringLiteral("rows");
    l.bands = {
        Band{QStringLiteral("Title"), BandKind::Title, 30.0, false, false,
             {Item{QStringLiteral("Heading"), label(QStringLiteral("Список")), at(5.0, 2.0, 6.0)}}},
        Band{QStringLiteral("Header"), BandKind::ColumnHeader, 10.0, false, true,
             {Item{QStringLiteral("Caption"), label(QStringLiteral("Имя, сумма")), at(5.0, 0.0, 5.0)}}},
        Band{QStringLiteral("Detail"), BandKind::Detail, 10.0, false, false,
             {Item{QStringLiteral("Name"), field(QStringLiteral("rows"), QStringLiteral("NAME")), at(5.0, 1.0, 5.0)}}},
    };
    QList<QVariantList> rows;
    for (int i = 0; i < 60; ++i)
        rows << QVariantList{QStringLiteral("строка%1").arg(i + 1)};
    // The single column NAME feeds the Detail band's field. Rows are numbered from 1, so the last
    // is "строка60".
    const VectorRows source({QStringLiteral("NAME")}, rows);
    Env env;
    // The source is registered under "rows", the name the layout's driver and field use. It is a
    // local, and `Paginator::run` returns the document by value before the source goes away.
    env.sources.insert(QStringLiteral("rows"), &source);
    TextMeasurer measurer;
    return Paginator::run(l, env, measurer);
}

// Finds the preview's action by object name. Callers dereference the result directly, so a renamed
// action fails the test with a null pointer.
QAction *command(QWidget *preview, const char *name)
{
    return preview->findChild<QAction *>(QString::fromLatin1(name));
}

QString pageText(QWidget *preview)
{
    // The page label reads "Страница N из M".
    return preview->findChild<QLabel *>(QStringLiteral("lbPage"))->text();
}

} // namespace

class TestReportPreview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pagingByKeysAndButtons()
    {
        const PreparedDocument doc = threePages();
        QCOMPARE(doc.pageCount(), 3);
        PreviewDialog preview(doc);
        QStringList seen;
        QList<bool> nextEnabled;
        bool active = false;
        // The handler runs once the preview's modal loop is up. Any other modal window is closed
        // so it cannot block the test.
        test::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<PreviewDialog *>(w);
            if (!p) {
                w->close();
                return;
            }
            // Keys reach the preview's shortcuts once it is the active window.
            active = QTest::qWaitForWindowActive(p);
            seen << pageText(p);
            nextEnabled << command(p, "acNextPage")->isEnabled();
            // Trace: from page 1, PageDown gives page 2 and End gives page 3. At page 3 "next" is
            // disabled and PageDown stays there. PageUp gives page 2, Home gives page 1, the
            // last-page action gives page 3 and the prior-page action gives page 2.
            QTest::keyClick(p, Qt::Key_PageDown);
            seen << pageText(p);
            QTest::keyClick(p, Qt::Key_End);
            seen << pageText(p);
            nextEnabled << command(p, "acNextPage")->isEnabled();
            QTest::keyClick(p, Qt::Key_PageDown);
            seen << pageText(p);
            QTest::keyClick(p, Qt::Key_PageUp);
            seen << pageText(p);
            QTest::keyClick(p, Qt::Key_Home);
            seen << pageText(p);
            command(p, "acLastPage")->trigger();
            seen << pageText(p);
            command(p, "acPriorPage")->trigger();
            seen << pageText(p);
            // Escape rejects the dialog. `exec` then returns Rejected and the preview is hidden.
            QTest::keyClick(p, Qt::Key_Escape);
        });
        const int result = preview.exec();
        QVERIFY(active);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(seen, (QStringList{"Страница 1 из 3", "Страница 2 из 3", "Страница 3 из 3", "Страница 3 из 3",
                                    "Страница 2 из 3", "Страница 1 из 3", "Страница 3 из 3", "Страница 2 из 3"}));
        QCOMPARE(nextEnabled, (QList<bool>{true, false}));
        QVERIFY(!preview.isVisible());
    }

    void zoomSteps()
    {
        const PreparedDocument doc = threePages();
        PreviewDialog preview(doc);
        struct Seen
        {
            PreviewDialog::ZoomMode mode;
            double zoom;
            QSize view;
            QSize viewport;
            QString label;
        };
        QList<Seen> seen;
        bool active = false;
        test::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<PreviewDialog *>(w);
            if (!p) {
                w->close();
                return;
            }
            // Keys reach the preview's shortcuts once it is the active window.
            active = QTest::qWaitForWindowActive(p);
            auto *view = p->findChild<PageView *>();
            auto *scroll = p->findChild<QScrollArea *>();
            // Each record takes the zoom mode and factor, the page view's and viewport's sizes in
            // pixels, and the zoom label.
            auto record = [&] {
                seen << Seen{p->zoomMode(), p->zoom(), view->size(), scroll->viewport()->size(),
                             p->findChild<QLabel *>(QStringLiteral("lbZoom"))->text()};
            };
            record();                              // opens fitting the width
            command(p, "acFitPage")->trigger();
            record();
            // Steps start from a fixed 100 %. The width-fit zoom depends on the window size.
            p->setZoom(1.0);
            QTest::keyClick(p, Qt::Key_Plus);
            record();
            QTest::keyClick(p, Qt::Key_Minus);
            QTest::keyClick(p, Qt::Key_Minus);
            record();
            p->reject();
        });
        preview.exec();
        QVERIFY(active);
        QCOMPARE(seen.size(), 4);
        // Width: the sheet spans the viewport less the margins and a scroll bar.
        QCOMPARE(seen[0].mode, PreviewDialog::ZoomMode::FitWidth);
        // The fitted width may fall short of the viewport by up to 60 pixels of margins and scroll
        // bar, and never exceed it.
        QVERIFY(seen[0].view.width() <= seen[0].viewport.width());
        QVERIFY(seen[0].view.width() > seen[0].viewport.width() - 60);
        // Page: the whole sheet in view.
        QCOMPARE(seen[1].mode, PreviewDialog::ZoomMode::FitPage);
        QVERIFY(seen[1].view.height() <= seen[1].viewport.height());
        QVERIFY(seen[1].view.width() <= seen[1].viewport.width());
        // Fitting the whole A4 page needs a smaller zoom than fitting its width.
        QVERIFY(seen[1].zoom < seen[0].zoom);
        // Steps from 100 %: up to 125 %, down twice to 75 %.
        QCOMPARE(seen[2].zoom, 1.25);
        QCOMPARE(seen[2].label, QStringLiteral("125%"));
        QCOMPARE(seen[3].zoom, 0.75);
        QCOMPARE(seen[3].mode, PreviewDialog::ZoomMode::Steps);
        // The sheet keeps the paper's proportions.
        QVERIFY(std::abs(double(seen[3].view.height()) / seen[3].view.width() - 297.0 / 210.0) < 0.01);
    }

    void savesEveryFormat()
    {
        const PreparedDocument doc = threePages();
        PreviewDialog preview(doc);
        QTemporaryDir dir;
        // Each format is saved directly by path. No file dialog is involved.
        preview.saveTo(dir.filePath(QStringLiteral("r.pdf")), ExportFormat::Pdf);
        preview.saveTo(dir.filePath(QStringLiteral("r.txt")), ExportFormat::Text);
        preview.saveTo(dir.filePath(QStringLiteral("r.csv")), ExportFormat::Csv);
        preview.saveTo(dir.filePath(QStringLiteral("r.htm")), ExportFormat::Html);

        QFile pdf(dir.filePath(QStringLiteral("r.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QList<PdfWord> words = pdfWords(pdf.readAll());
        // The last row must appear in the PDF; it lies on the last page.
        QVERIFY(findWord(words, QStringLiteral("строка60"), 2));
        auto read = [&dir](const char *name) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const QString text = read("r.txt");
        // Three pages give two form feeds, one between each pair of pages.
        QCOMPARE(text.count(QLatin1Char('\f')), 2);
        QVERIFY(text.contains(QStringLiteral("строка60")));
        const QString csv = read("r.csv");
        // With the default separator, the header "Имя, сумма" contains it and is quoted. Records
        // end in CRLF.
        QVERIFY(csv.startsWith(QStringLiteral("Список\r\n\"Имя, сумма\"\r\nстрока1\r\n")));
        const QString html = read("r.htm");
        // The HTML has one element of class "page" per page.
        QCOMPARE(html.count(QLatin1String("class=\"page\"")), 3);
    }

    void formatsOfTheExportComponents()
    {
        // Without export components, only PDF is offered.
        QCOMPARE(PreviewDialog::saveFormats(), QList<ExportFormat>{ExportFormat::Pdf});
        {
            // Each live `ExportFilter` adds its format to the offered list. A second text filter
            // does not add Text twice.
            ExportFilter csv(QStringLiteral("QRCSVFilter1"), ExportFormat::Csv, nullptr, QLatin1Char(';'));
            ExportFilter text(QStringLiteral("QRTextFilter1"), ExportFormat::Text);
            ExportFilter again(QStringLiteral("QRTextFilter2"), ExportFormat::Text);
            QCOMPARE(PreviewDialog::saveFormats(),
                     (QList<ExportFormat>{ExportFormat::Pdf, ExportFormat::Csv, ExportFormat::Text}));
            // The comma-separated export uses its component's separator.
            QTemporaryDir dir;
            PreviewDialog preview(threePages());
            preview.saveTo(dir.filePath(QStringLiteral("r.csv")), ExportFormat::Csv);
            QFile f(dir.filePath(QStringLiteral("r.csv")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The separator is ';', so the header's comma needs no quotes.
            QVERIFY(QString::fromUtf8(f.readAll()).startsWith(QStringLiteral("Список\r\nИмя, сумма\r\n")));
        }
        // Once the filters are destroyed, their formats are no longer offered.
        QCOMPARE(PreviewDialog::saveFormats(), QList<ExportFormat>{ExportFormat::Pdf});
    }

    void savesFromTheFileDialog()
    {
        // The CSV filter must be alive for CSV to be offered and chosen by the `.csv` name.
        ExportFilter csv(QStringLiteral("QRCSVFilter1"), ExportFormat::Csv);
        const PreparedDocument doc = threePages();
        PreviewDialog preview(doc);
        QTemporaryDir dir;
        // The file name holds Cyrillic letters and a space. The path typed in the dialog must
        // reach the file as it is.
        const QString path = dir.filePath(QStringLiteral("из диалога.csv"));
        bool dialogSeen = false;
        bool active = false;
        test::whenModal([&](QWidget *w) {
            auto *p = qobject_cast<PreviewDialog *>(w);
            if (!p) {
                w->close();
                return;
            }
            // Keys reach the preview's shortcuts once it is the active window.
            active = QTest::qWaitForWindowActive(p);
            // A second handler, bound to the preview, takes the file dialog that Ctrl+S opens. It
            // types the path and accepts; anything else is closed.
            test::whenModal(
                [&](QWidget *d) {
                    if (auto *files = qobject_cast<QFileDialog *>(d)) {
                        dialogSeen = true;
                        // Typed as the user types it.
                        if (auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                            name->setText(path);
                        static_cast<QDialog *>(files)->accept();
                    } else {
                        d->close();
                    }
                },
                p);
            QTest::keyClick(p, Qt::Key_S, Qt::ControlModifier);
            // The save has finished by the time the key click returns, so the preview can be
            // dismissed.
            p->reject();
        });
        preview.exec();
        QVERIFY(active);
        QVERIFY(dialogSeen);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("строка60\r\n")));
    }

    void printsTheChosenPages_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("firstWords");
        // 0 means no range is set, so all pages print. Page 1 starts with the title's "Список";
        // pages 2 and 3 start with the repeated header, whose first word is "Имя,".
        QTest::newRow("all pages") << 0 << 0 << QStringList{"Список", "Имя,", "Имя,"};
        QTest::newRow("pages 2 to 3") << 2 << 3 << QStringList{"Имя,", "Имя,"};
    }
    void printsTheChosenPages()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, firstWords);
        const PreparedDocument doc = threePages();
        PreviewDialog preview(doc);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        {
            // The printer lives in its own scope, so it is gone before the file is opened for
            // reading.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            if (from > 0) {
                // `setFromTo` takes page numbers counted from 1. Pages 2 to 3 are the last two of
                // three.
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(from, to);
            }
            preview.printTo(printer);
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<PdfWord> words = pdfWords(f.readAll());
        QStringList first;
        int page = -1;
        // Words come in page order. A change of page number marks that page's first word.
        for (const PdfWord &w : words) {
            if (w.page != page) {
                page = w.page;
                first << w.text;
                // The page's first word at its place on paper.
                QVERIFY2(std::abs(w.xMin - 15.0) < 0.5, qPrintable(QString::number(w.xMin)));
            }
        }
        QCOMPARE(first, firstWords);
    }
};

// A widgets main is needed, because the preview is a `QDialog` with child widgets.
TARVO_TEST_WIDGETS_MAIN(TestReportPreview)

#include "tst_report_preview.moc"
