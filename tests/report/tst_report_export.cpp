// The exports of a prepared document: the PDF read back word by word, plain
// text, comma-separated text and HTML, and a file that cannot be written.
#include "tests/common/TestMain.h"
#include "PdfWords.h"

#include "report/Export.h"
#include "report/HtmlExport.h"
#include "report/LayoutBuilder.h"
#include "report/Paginator.h"
#include "report/ReportError.h"
#include "report/RowSource.h"
#include "report/TextExport.h"
#include "report/TextMeasurer.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

#include <clocale>
#include <cstdio>

using namespace tarvo;
using namespace tarvo::report;
using namespace tarvo::report::build;
using namespace reporttest;

namespace {

// Two bands: a title with texts in three fonts and alignments, a framed box
// and a line; a detail band per row of `rows`, which pushes to a second
// page with enough rows.
Layout sampleLayout()
{
    Layout l;
    l.name = QStringLiteral("qrSample");
    l.driver = QStringLiteral("rows");
    l.bands = {
        Band{QStringLiteral("Title"), BandKind::Title, 40.0, false, true,
             {Item{QStringLiteral("Left"), label(QStringLiteral("Плательщик")), at(5.3, 3.0, 4.4), false, false,
                   font(QStringLiteral("Times New Roman"), 10)},
              Item{QStringLiteral("Heading"), label(QStringLiteral("ПОРУЧЕНИЕ")), at(40.0, 12.8, 6.2), false, false,
                   font(QStringLiteral("Arial"), 12, true)},
              Item{QStringLiteral("Right"), label(QStringLiteral("1234,5")), rightAt(178.9, 20.0, 4.5)},
              Item{QStringLiteral("Centred"), label(QStringLiteral("Код")), span(2.1, 14.8, 26.0, 5.6, Align::Centre), true},
              Item{QStringLiteral("Quoted"), label(QStringLiteral("a,b \"c\" <d>")), at(100.0, 26.0, 4.5)},
              hline(QStringLiteral("Rule"), 35.0, 0.0, 190.0)}},
        Band{QStringLiteral("Detail"), BandKind::Detail, 100.0, false, false,
             {Item{QStringLiteral("Name"), field(QStringLiteral("rows"), QStringLiteral("NAME")), at(4.2, 0.8, 4.5)}}},
    };
    return l;
}

PreparedDocument sampleDocument(int rows)
{
    static VectorRows source;
    QList<QVariantList> data;
    for (int i = 0; i < rows; ++i)
        data << QVariantList{QStringLiteral("строка%1").arg(i + 1)};
    source = VectorRows({QStringLiteral("NAME")}, data);
    Env env;
    env.sources.insert(QStringLiteral("rows"), &source);
    TextMeasurer measurer;
    return Paginator::run(sampleLayout(), env, measurer);
}

} // namespace

class TestReportExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pdfWordsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("word");
        QTest::newRow("Times, left edge") << QStringLiteral("Left") << QStringLiteral("Плательщик");
        QTest::newRow("Arial bold 12") << QStringLiteral("Heading") << QStringLiteral("ПОРУЧЕНИЕ");
        QTest::newRow("right edge") << QStringLiteral("Right") << QStringLiteral("1234,5");
        QTest::newRow("centred in a framed box") << QStringLiteral("Centred") << QStringLiteral("Код");
    }
    void pdfWordsAtTheirPlaces()
    {
        QFETCH(QString, item);
        QFETCH(QString, word);
        const PreparedDocument doc = sampleDocument(1);
        QString error;
        const QList<PdfWord> words = pdfWords(toPdf(doc), &error);
        QVERIFY2(!words.isEmpty(), qPrintable(error));
        const Primitive *p = doc.find(item);
        QVERIFY(p);
        const PdfWord *w = findWord(words, word);
        QVERIFY2(w, qPrintable(word));
        QVERIFY2(std::abs(w->xMin - p->lineLeft(0)) < 0.5, qPrintable(QString::number(w->xMin - p->lineLeft(0))));
        QVERIFY2(std::abs(w->xMax - (p->lineLeft(0) + p->lineWidths[0])) < 0.5,
                 qPrintable(QString::number(w->xMax - p->lineLeft(0) - p->lineWidths[0])));
        QVERIFY2(std::abs(w->yMin - p->rect.top()) < 0.5, qPrintable(QString::number(w->yMin - p->rect.top())));
    }

    void pdfPagesAndFonts()
    {
        // The title (40) and two details (100 each) fill page 1; the third
        // detail goes to page 2.
        const PreparedDocument doc = sampleDocument(3);
        QCOMPARE(doc.pageCount(), 2);
        const QList<PdfWord> words = pdfWords(toPdf(doc));
        const PdfWord *third = findWord(words, QStringLiteral("строка3"), 1);
        QVERIFY(third);
        QVERIFY(std::abs(third->yMin - (10.0 + 0.8)) < 0.5);
        QVERIFY(!findWord(words, QStringLiteral("строка3"), 0));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("s.pdf"));
        exportDocument(doc, ExportFormat::Pdf, path);
        QProcess p;
        p.start(QStringLiteral("pdffonts"), {path});
        QVERIFY(p.waitForFinished(30000));
        const QString fonts = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(fonts.contains(QLatin1String("LiberationSans-Bold")), qPrintable(fonts));
        QVERIFY2(fonts.contains(QLatin1String("LiberationSerif")), qPrintable(fonts));
    }

    void plainText()
    {
        const QString text = toPlainText(sampleDocument(3));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // 12 characters to the inch: 5.3 mm is column 3, 40 mm column 19.
        QVERIFY(lines.contains(QStringLiteral("   Плательщик")));
        QVERIFY(lines.contains(QStringLiteral("                   ПОРУЧЕНИЕ")));
        // The right-aligned amount ends at 178.9 mm, column 85.
        const QString amount = *std::find_if(lines.begin(), lines.end(),
                                             [](const QString &l) { return l.contains(QLatin1String("1234,5")); });
        QCOMPARE(amount.size(), 85);
        // The caption centred in its box (8.45 mm, column 4) and the text
        // beside it (100 mm, column 47) share a row.
        QVERIFY(lines.contains(QStringLiteral("   Код") + QString(47 - 6, QLatin1Char(' ')) + QStringLiteral("a,b \"c\" <d>")));
        // A form feed between the pages, the third row after it.
        QCOMPARE(text.count(QLatin1Char('\f')), 1);
        QVERIFY(text.section(QLatin1Char('\f'), 1).contains(QStringLiteral("строка3")));
        QVERIFY(!text.section(QLatin1Char('\f'), 0, 0).contains(QStringLiteral("строка3")));
    }

    void commaSeparated()
    {
        const QStringList records = toCsv(sampleDocument(2)).split(QLatin1String("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(records, (QStringList{QStringLiteral("Плательщик"), QStringLiteral("ПОРУЧЕНИЕ"), QStringLiteral("\"1234,5\""),
                                       QStringLiteral("Код,\"a,b \"\"c\"\" <d>\""), QStringLiteral("строка1"),
                                       QStringLiteral("строка2")}));
    }

    void html()
    {
        const QString html = toHtml(sampleDocument(1));
        QVERIFY(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
        QCOMPARE(html.count(QLatin1String("<div class=\"page\">")), 1);
        QVERIFY(html.contains(QLatin1String(">a,b &quot;c&quot; &lt;d&gt;</div>")));
        // The heading at its place in millimetres, in its font.
        const QRegularExpression heading(QStringLiteral(
            "style=\"left:50\\.00mm;top:22\\.80mm;[^\"]*font-size:12pt;font-weight:bold[^\"]*\">ПОРУЧЕНИЕ<"));
        QVERIFY(heading.match(html).hasMatch());
        QVERIFY(html.contains(QLatin1String("class=\"h\" style=\"left:10.00mm;top:45.00mm;width:190.00mm\"")));
    }

    // What the exports write does not follow the C library's number locale,
    // which the application object sets from the user's: the same bytes
    // under "C" and under a Russian LC_NUMERIC (the printed texts follow the
    // report's own locale in both).
    void filesDoNotFollowTheNumberLocale()
    {
        const PreparedDocument doc = sampleDocument(2);
        const QByteArray saved(std::setlocale(LC_NUMERIC, nullptr));
        auto write = [&doc] {
            // The PDF's creation time and its identifier differ from run to run.
            const QByteArray pdf = toPdf(doc);
            QString pdfText = QString::fromLatin1(pdf);
            pdfText.remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")));
            pdfText.remove(QRegularExpression(QStringLiteral("/ID \\[[^\\]]*\\]")));
            return QStringList{toHtml(doc), toPlainText(doc), toCsv(doc), pdfText};
        };
        std::setlocale(LC_NUMERIC, "C");
        const QStringList plain = write();
        const bool russian = std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") != nullptr;
        char probe[16] = {};
        std::snprintf(probe, sizeof probe, "%.1f", 0.5);
        const QStringList inRussian = write();
        std::setlocale(LC_NUMERIC, saved.constData());
        QVERIFY2(russian, "the locale ru_RU.UTF-8 is missing");
        QCOMPARE(QByteArray(probe), QByteArray("0,5"));
        for (int i = 0; i < plain.size(); ++i)
            QVERIFY2(plain[i] == inRussian[i], qPrintable(QStringLiteral("export %1 differs").arg(i)));
        QVERIFY(plain[0].contains(QLatin1String("left:50.00mm;top:22.80mm")));
        QVERIFY(plain[0].contains(QLatin1String("font-size:12pt")));
    }

    void unwritableFileLeavesNothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/folder/s.pdf"));
        try {
            exportDocument(sampleDocument(1), ExportFormat::Pdf, path);
            QFAIL("no error");
        } catch (const ReportError &e) {
            QVERIFY2(e.message().contains(QLatin1String("s.pdf")), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }
};

TARVO_TEST_CUSTOM_MAIN
{
    QGuiApplication app(argc, argv);
    TestReportExport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_export.moc"
