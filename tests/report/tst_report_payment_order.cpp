// The payment order: every text, line and rectangle at its place, what it
// prints for an advance taken from the advances list or by its number, a
// form without an advance, and a few words read back from the PDF.
#include "tests/common/TestMain.h"
#include "DocStore.h"
#include "PdfWords.h"

#include "data/DataSet.h"
#include "report/Export.h"
#include "tax/PPReport.h"
#include "tax/TaxSql.h"

#include <QGuiApplication>
#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace tarvo;
using namespace tarvo::report;
using namespace reporttest;

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();

// Every printed text of the document.
QStringList allTexts(const PreparedDocument &doc)
{
    QStringList out;
    for (const Page &page : doc.pages) {
        for (const Primitive &p : page.items) {
            if (p.kind == Primitive::Kind::Text && !p.lines.isEmpty())
                out << p.text();
        }
    }
    return out;
}

} // namespace

class TestReportPaymentOrder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected strings below, such as "123,46" and "02.04.2026", are written for this default
    // Russian locale.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    // Qt calls init before every test function and every data row, so each test normally gets a
    // store of its own. `QTest::currentTestFunction` gives the function name without the row tag.
    void init()
    {
        // The placing rows read one payment order made once.
        const QByteArray test(QTest::currentTestFunction());
        // Once the placing document is cached, later placing rows read only `m_placed` and need no
        // store. `cleanup` has already dropped the previous store by then.
        if (m_placed && (test == "textsAtTheirPlaces" || test == "linesAtTheirPlaces"))
            return;
        m_doc = std::make_unique<DocStore>();
        QVERIFY2(m_doc->error().isEmpty(), qPrintable(m_doc->error()));
        // Fills the single SETUP row with the payer's and the tax office's details. The fifteen
        // placeholders are bound in the order of the list that follows.
        const StoreFixture::Result r = m_doc->store().exec(
            QStringLiteral("UPDATE SETUP SET OurName = ?, OurINN = ?, OurBank = ?, OurBIK = ?, OurKorrSch = ?, "
                           "OurRs = ?, OurFIO = ?, OurTel = ?, OurIMNS = ?, MNSINN = ?, MNSBank = ?, MNSBIK = ?, "
                           "MNSKorrSch = ?, MNSRs = ?, MNSNAME = ?"),
            {QStringLiteral("ООО «Тарво»"), QStringLiteral("7701234567"), QStringLiteral("АКБ «Кредит»"),
             QStringLiteral("044525219"), QStringLiteral("30101810500000000219"),
             QStringLiteral("40702810900000012345"), QStringLiteral("Соколова Н. В."), QStringLiteral("(495)987-65-43"),
             QStringLiteral("7701"), QStringLiteral("7701107259"), QStringLiteral("ГТУ Банка России"),
             QStringLiteral("044583001"), QStringLiteral("30101810000000000001"),
             QStringLiteral("40101810800000010041"), QStringLiteral("ИМНС России № 1")});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // January's tax 123.4567, February's 0.5, each accrued.
        StoreFixture &s = m_doc->store();
        // One distributor owns both orders. Tax is accrued after each month's order, so each
        // returned id belongs to that month's advance.
        const int d = s.addDistributor(QStringLiteral("Петров Пётр"));
        s.addLine(s.addOrder(QDate(2025, 1, 10), d), s.addGood(QStringLiteral("Крем"), 2469.134, true), 1);
        m_first = m_doc->accrue();
        s.addLine(s.addOrder(QDate(2025, 2, 10), d), s.addGood(QStringLiteral("Мыло"), 10.00, true), 1);
        m_half = m_doc->accrue();
        // Both advances must exist. Later tests print `m_half` and expect two rows in the advances
        // list.
        QVERIFY(m_first > 0 && m_half > 0);
    }
    // The report is shared by all tests. Closing it and clearing the advance id makes each test
    // bind its own advance, and it happens before the store it reads is destroyed.
    void cleanup()
    {
        m_report.close();
        m_report.setAdvanceId(0);
        m_doc.reset();
    }

    // Placed on the page: the printable area starts at 10 mm, the title band
    // at 10, the summary band at 195.
    void textsAtTheirPlaces_data()
    {
        // Rows give the expected rectangle in millimetres and the font. A right edge of `None`
        // means the right edge is not checked.
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        const QString times = QStringLiteral("Times New Roman");
        const QString arial = QStringLiteral("Arial");
        // Each row is tagged with the item's name, so a failure names the item it concerns.
        auto row = [](const char *item, double l, double r, double t, double h, const QString &family, double pt,
                      bool bold) { QTest::newRow(item) << QString::fromLatin1(item) << l << r << t << h << family << pt << bold; };
        // The common case is Times New Roman, 10 pt, regular, 4.4 mm high, with only the left edge
        // and top checked.
        auto text = [&row, &times](const char *item, double l, double t) { row(item, l, None, t, 4.4, times, 10, false); };
        row("QRLabel1", 12.2, None, 22.8, 6.2, arial, 12, true);
        row("QRDBText1", 77.2, 88.6, 22.4, 6.1, arial, 12, true);
        row("QRSysData1", 105.2, 128.8, 17.4, 5.6, arial, 10, true);
        text("QRLabel2", 113.2, 25.0);
        text("QRLabel4", 142.3, 17.7);
        text("QRLabel3", 141.2, 24.8);
        // The form code is too wide for its frame at 10 pt: made smaller.
        row("QRLabel5", 177.1, 189.0, 18.4, 4.4, times, 9.3, false);
        text("QRLabel27", 15.3, 51.5);
        text("QRDBText13", 24.1, 51.5);
        text("QRDBText14", 48.8, 51.5);
        text("QRLabel6", 110.1, 51.0);
        text("QRDBText9", 131.7, 51.5);
        text("QRLabel7", 110.5, 70.9);
        text("QRDBText8", 131.7, 70.9);
        text("QRLabel13", 15.3, 85.0);
        text("QRLabel8", 110.3, 90.3);
        text("QRDBText7", 131.7, 92.0);
        text("QRDBText10", 15.3, 93.8);
        text("QRLabel9", 110.1, 99.1);
        text("QRDBText6", 131.7, 99.1);
        text("QRLabel14", 15.3, 105.7);
        text("QRLabel12", 110.3, 110.8);
        text("QRDBText5", 15.3, 111.4);
        text("QRDBText2", 131.7, 111.4);
        text("QRLabel10", 110.8, 118.3);
        text("QRDBText3", 131.7, 120.2);
        text("QRLabel15", 16.2, 124.9);
        text("QRLabel11", 110.5, 132.1);
        text("QRLabel26", 17.1, 132.6);
        text("QRDBText11", 25.9, 132.6);
        text("QRDBText12", 50.6, 132.6);
        text("QRDBText4", 131.7, 132.6);
        text("QRLabel18", 110.1, 150.2);
        text("QRLabel20", 140.5, 150.2);
        text("QRLabel22", 159.9, 150.2);
        text("QRLabel19", 110.5, 157.3);
        text("QRLabel23", 159.9, 157.3);
        text("QRLabel25", 188.2, 157.3);
        text("QRLabel21", 110.5, 164.3);
        text("QRLabel24", 159.9, 164.3);
        text("QRLabel16", 18.2, 164.6);
        text("QRLabel17", 15.3, 171.4);
        text("QRLabel31", 17.1, 182.6);
        text("QRDBText15", 100.8, 182.6);
        text("QRLabel28", 57.6, 196.1);
        text("QRLabel29", 138.8, 196.1);
        text("QRLabel30", 24.1, 204.9);
    }
    // Places are compared with a 0.1 mm tolerance. Font family, size and weight must match
    // exactly.
    void textsAtTheirPlaces()
    {
        QFETCH(QString, item);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, top);
        QFETCH(double, height);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(bool, bold);
        const PreparedDocument &doc = placed();
        // The whole form fits on one page.
        QCOMPARE(doc.pageCount(), 1);
        // A null result means the item was not emitted at all.
        const Primitive *p = doc.find(item);
        QVERIFY(p);
        QCOMPARE(p->kind, Primitive::Kind::Text);
        QVERIFY2(std::abs(p->rect.left() - left) < 0.1, qPrintable(QString::number(p->rect.left())));
        // NaN marks rows whose right edge follows the text's width and is not checked.
        if (!std::isnan(right))
            QVERIFY2(std::abs(p->rect.right() - right) < 0.1, qPrintable(QString::number(p->rect.right())));
        QVERIFY2(std::abs(p->rect.top() - top) < 0.1, qPrintable(QString::number(p->rect.top())));
        QVERIFY2(std::abs(p->rect.height() - height) < 0.1, qPrintable(QString::number(p->rect.height())));
        QCOMPARE(p->font.family, family);
        QCOMPARE(p->font.pointSize, points);
        QCOMPARE(p->font.bold, bold);
        // Only the form code is framed; everything prints on white.
        QCOMPARE(p->framed, item == QLatin1String("QRLabel5"));
        QVERIFY(!p->transparent);
    }

    void linesAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("rectangle");
        QTest::addColumn<QRectF>("place");
        // A line's rectangle is spanned by its two end points. A horizontal line has zero height
        // and a vertical one zero width.
        auto line = [](const char *item, double x1, double y1, double x2, double y2) {
            QTest::newRow(item) << QString::fromLatin1(item) << false << QRectF(QPointF(x1, y1), QPointF(x2, y2));
        };
        line("QRShape1", 105.2, 23.8, 128.8, 23.8);
        line("QRShape2", 139.9, 23.8, 163.5, 23.8);
        line("QRShape3", 9.5, 49.6, 200.8, 49.6);
        line("QRShape4", 9.8, 110.1, 201.2, 110.1);
        line("QRShape5", 10.0, 169.6, 201.4, 169.6);
        line("QRShape6", 106.5, 49.5, 106.5, 169.9);
        line("QRShape8", 129.8, 49.5, 129.8, 169.9);
        line("QRShape7", 10.0, 89.5, 130.2, 89.5);
        line("QRShape9", 10.0, 129.6, 130.2, 129.6);
        line("QRShape10", 106.1, 69.6, 200.7, 69.6);
        line("QRShape11", 105.9, 149.7, 200.9, 149.7);
        line("QRShape12", 106.1, 97.3, 130.2, 97.3);
        line("QRShape13", 106.1, 116.7, 130.2, 116.7);
        line("QRShape14", 106.1, 155.7, 130.2, 155.7);
        line("QRShape15", 106.1, 163.2, 130.2, 163.2);
        line("QRShape17", 157.3, 155.7, 181.3, 155.7);
        line("QRShape16", 157.3, 163.2, 181.3, 163.2);
        // QRShape18 is the only rectangle among the shapes; it is drawn as a frame, not a line.
        QTest::newRow("QRShape18") << QStringLiteral("QRShape18") << true
                                   << QRectF(QPointF(157.5, 149.6), QPointF(180.9, 169.9));
        // The summary band's line along its top edge, the band's full width.
        line("SummaryBand1", 10.0, 195.0, 199.8, 195.0);
        line("QRShape19", 45.3, 207.2, 91.4, 207.2);
        line("QRShape20", 45.3, 214.7, 91.4, 214.7);
    }
    void linesAtTheirPlaces()
    {
        QFETCH(QString, item);
        QFETCH(bool, rectangle);
        QFETCH(QRectF, place);
        const PreparedDocument &doc = placed();
        const Primitive *p = doc.find(item);
        QVERIFY(p);
        QCOMPARE(p->kind, rectangle ? Primitive::Kind::Rect : Primitive::Kind::Line);
        // All four edges are checked. For a line this checks both end points.
        for (const auto &[got, want] : {std::pair{p->rect.left(), place.left()}, {p->rect.top(), place.top()},
                                        {p->rect.right(), place.right()}, {p->rect.bottom(), place.bottom()}})
            QVERIFY2(std::abs(got - want) < 0.1, qPrintable(QStringLiteral("%1 instead of %2").arg(got).arg(want)));
    }

    void printedTexts()
    {
        // The report is bound to February's advance by its id, not through a list. Printing is
        // passed a fixed date, so the date field is predictable.
        m_report.setAdvanceId(m_half);
        m_report.open();
        const PreparedDocument doc = m_report.prepare(DateTime::fromDate(QDate(2026, 4, 2)));
        auto text = [&doc](const char *item) { return doc.find(QString::fromLatin1(item))->text(); };
        // The heading stops after "№ ". The number itself is the separate field QRDBText1.
        QCOMPARE(text("QRLabel1"), QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № "));
        // The number is the advance's own identifier.
        QCOMPARE(text("QRDBText1"), QString::number(m_half));
        // The date of printing, not the advance's.
        QCOMPARE(text("QRSysData1"), QStringLiteral("02.04.2026"));
        // February's tax of 0.5 prints with no digit before the comma.
        QCOMPARE(text("QRDBText9"), QStringLiteral(",50"));
        QCOMPARE(text("QRLabel31"), QStringLiteral("Авансовый взнос в бюджет по налогу с продаж за "));
        // The purpose names the advance's month and year, which is the order's month, February
        // 2025.
        QCOMPARE(text("QRDBText15"), QStringLiteral("Февраль 2025 года."));
        QCOMPARE(text("QRLabel5"), QStringLiteral("0401060"));
        // Payer and payee.
        QCOMPARE(text("QRDBText14"), QStringLiteral("ООО «Тарво»"));
        QCOMPARE(text("QRDBText13"), QStringLiteral("7701234567"));
        QCOMPARE(text("QRDBText10"), QStringLiteral("АКБ «Кредит»"));
        QCOMPARE(text("QRDBText7"), QStringLiteral("044525219"));
        QCOMPARE(text("QRDBText6"), QStringLiteral("30101810500000000219"));
        QCOMPARE(text("QRDBText8"), QStringLiteral("40702810900000012345"));
        QCOMPARE(text("QRDBText12"), QStringLiteral("ИМНС России № 1"));
        QCOMPARE(text("QRDBText11"), QStringLiteral("7701107259"));
        QCOMPARE(text("QRDBText5"), QStringLiteral("ГТУ Банка России"));
        QCOMPARE(text("QRDBText2"), QStringLiteral("044583001"));
        QCOMPARE(text("QRDBText3"), QStringLiteral("30101810000000000001"));
        QCOMPARE(text("QRDBText4"), QStringLiteral("40101810800000010041"));
        // The responsible person, the telephone and the inspectorate's number
        // are not on the form.
        const QStringList texts = allTexts(doc);
        // `QStringList::contains` matches whole items. The inspectorate's "7701" therefore does
        // not match the payer's INN "7701234567", which begins with it.
        for (const QString &absent : {QStringLiteral("Соколова Н. В."), QStringLiteral("(495)987-65-43"),
                                      QStringLiteral("7701")})
            QVERIFY2(!texts.contains(absent), qPrintable(absent));
    }

    void advanceOfTheListsCurrentRow()
    {
        // The list runs the same select as the advances list. After init it holds January's and
        // February's advances.
        DataSet list(QStringLiteral("aqAvans"));
        list.setSql({QString::fromLatin1(sql::AvansListSelect)});
        list.open();
        QCOMPARE(list.rowCount(), 2);
        // Linked to a list, the report prints the list's current row instead of a fixed advance
        // id.
        m_report.linkAdvanceList(&list);
        m_report.open();
        // The list opens on its first row, January's advance. Its 123.4567 prints rounded to two
        // places as "123,46".
        QCOMPARE(m_report.prepare().find(QStringLiteral("QRDBText9"))->text(), QStringLiteral("123,46"));
        // The list moves: the payment order follows.
        list.last();
        const PreparedDocument doc = m_report.prepare();
        QCOMPARE(doc.find(QStringLiteral("QRDBText1"))->text(), QString::number(m_half));
        QCOMPARE(doc.find(QStringLiteral("QRDBText9"))->text(), QStringLiteral(",50"));
        // The report is closed and unlinked before `list`, a local, goes out of scope.
        m_report.close();
        m_report.linkAdvanceList(nullptr);
    }

    void formWithoutAnAdvance()
    {
        DataSet list(QStringLiteral("aqAvans"));
        list.setSql({QString::fromLatin1(sql::AvansListSelect)});
        // Each call must report no error. After two calls the list must open with no rows.
        QCOMPARE(m_doc->store().call(QStringLiteral("DElete_Avans")), QString());
        QCOMPARE(m_doc->store().call(QStringLiteral("DElete_Avans")), QString());
        list.open();
        QCOMPARE(list.rowCount(), 0);
        m_report.linkAdvanceList(&list);
        m_report.open();
        // The prepared document is a value, so it stays readable after the report is closed and
        // unlinked.
        const PreparedDocument doc = m_report.prepare();
        m_report.close();
        m_report.linkAdvanceList(nullptr);
        QCOMPARE(doc.pageCount(), 1);
        // With no current advance, the advance's number, amount and period print nothing. The
        // setup fields, fixed labels and printing date still print.
        for (const char *item : {"QRDBText1", "QRDBText9", "QRDBText15"})
            QVERIFY2(doc.find(QString::fromLatin1(item))->lines.isEmpty(), item);
        QCOMPARE(doc.find(QStringLiteral("QRDBText14"))->text(), QStringLiteral("ООО «Тарво»"));
        QCOMPARE(doc.find(QStringLiteral("QRLabel31"))->text(), QStringLiteral("Авансовый взнос в бюджет по налогу с продаж за "));
        QVERIFY(!doc.find(QStringLiteral("QRSysData1"))->lines.isEmpty());
    }

    // The places are in millimetres, as in the placing rows. The tolerance is 0.5 mm, because word
    // boxes read back from the PDF follow the glyphs and not the item frames.
    void wordsReadBackFromThePdf_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("heading, Arial 12 bold") << QStringLiteral("ПЛАТЕЖНОЕ") << 12.2 << 22.8;
        QTest::newRow("amount") << QStringLiteral(",50") << 131.7 << 51.5;
        QTest::newRow("payee's account") << QStringLiteral("40101810800000010041") << 131.7 << 132.6;
        QTest::newRow("purpose") << QStringLiteral("Авансовый") << 17.1 << 182.6;
        QTest::newRow("signatures") << QStringLiteral("Подписи") << 57.6 << 196.1;
        // "0401060" centred between 177.1 and 189.0.
        QTest::newRow("form code") << QStringLiteral("0401060") << None << 18.4;
    }
    void wordsReadBackFromThePdf()
    {
        QFETCH(QString, word);
        QFETCH(double, left);
        QFETCH(double, top);
        m_report.setAdvanceId(m_half);
        m_report.open();
        QString error;
        // `error` is only reported when the word is not found, so a failed parse shows its reason.
        const QList<PdfWord> words = pdfWords(toPdf(m_report.prepare()), &error);
        const PdfWord *w = findWord(words, word);
        QVERIFY2(w, qPrintable(error));
        // For the form code, the middle of the word's box is compared, not its left edge.
        const double x = std::isnan(left) ? (w->xMin + w->xMax) / 2.0 : w->xMin;
        const double wantX = std::isnan(left) ? (177.1 + 189.0) / 2.0 : left;
        QVERIFY2(std::abs(x - wantX) < 0.5, qPrintable(QString::number(x)));
        // Only the top of the word's box is compared in height.
        QVERIFY2(std::abs(w->yMin - top) < 0.5, qPrintable(QString::number(w->yMin)));
    }

private:
    // The payment order of February's advance, made on the first call.
    const PreparedDocument &placed()
    {
        // Only the first call prepares. `m_placed` is never cleared, so later calls return the
        // same document even after `cleanup` has closed the report and dropped the store.
        if (!m_placed) {
            m_report.setAdvanceId(m_half);
            m_report.open();
            m_placed = m_report.prepare();
        }
        return *m_placed;
    }

    // Recreated by `init` for each test, except for the cached placing rows.
    std::unique_ptr<DocStore> m_doc;
    // Filled by `placed()` and then reused by every placing row of both test functions.
    std::optional<PreparedDocument> m_placed;
    // One report object serves every test. This is why `cleanup` resets its state.
    PPReport m_report;
    // Ids of the January and February advances made in `init`.
    int m_first = 0;
    int m_half = 0;
};

// A `QGuiApplication` is built before the test object, so the report code runs with a GUI
// application instance while no widgets are needed.
TARVO_TEST_CUSTOM_MAIN
{
    QGuiApplication app(argc, argv);
    TestReportPaymentOrder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_payment_order.moc"
