// The distributor receipt: every item at its place, what it prints from the
// store, an order without lines, a long receipt over several pages, a name
// cut to its box, and a few words read back from the PDF.
#include "tests/common/TestMain.h"
#include "DocStore.h"
#include "PdfWords.h"

#include "data/DataSet.h"
#include "orders/CheckReport.h"
#include "report/Export.h"

#include <QGuiApplication>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace tarvo;
using namespace tarvo::report;
using namespace reporttest;

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();

int countDetails(const PreparedDocument &doc, int page)
{
    int n = 0;
    for (const Section &s : doc.sections)
        n += s.kind == BandKind::Detail && s.page == page ? 1 : 0;
    return n;
}

} // namespace

class TestReportReceipt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void init()
    {
        m_doc = std::make_unique<DocStore>();
        QVERIFY2(m_doc->error().isEmpty(), qPrintable(m_doc->error()));
        StoreFixture &s = m_doc->store();
        m_distributor = s.addDistributor(QStringLiteral("Петров Пётр Петрович"),
                                         QStringLiteral("125009, г. Москва\r\nул. Тверская, д. 12\r\n"),
                                         QStringLiteral("(495)123-45-67"));
        m_shampoo = s.addGood(QStringLiteral("Шампунь «Чистая линия»"), 150.50, true);
        m_bread = s.addGood(QStringLiteral("Хлеб"), 32.00, false);
        m_order = s.addOrder(QDate(2026, 3, 5), m_distributor);
        s.addLine(m_order, m_shampoo, 3);
        s.addLine(m_order, m_bread, 2);
    }
    void cleanup()
    {
        m_report.close();
        m_doc.reset();
    }

    // Placed on page 1 of a one-line receipt: the printable area starts at
    // 10 mm; the title band at 10, the column header at 44.66, the detail
    // at 51.01, the summary at 57.36.
    void itemsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("framed");
        auto row = [](const char *item, double l, double r, double t, double h, double pt, bool bold, bool framed) {
            QTest::newRow(item) << QString::fromLatin1(item) << l << r << t << h << pt << bold << framed;
        };
        row("QRLabel1", 51.3, None, 12.1, 6.6, 16, true, false);
        row("QRDBText9", 143.4, None, 12.1, 6.6, 16, true, false);
        row("QRLabel3", 12.1, None, 20.3, 6.1, 10, true, false);
        row("QRDBText2", 34.6, None, 20.3, 6.1, 10, false, false);
        row("QRLabel14", 12.1, 197.6, 25.3, 5.3, 10, true, true);
        row("QRLabel15", 12.1, 24.8, 30.6, 5.6, 10, true, true);
        row("QRLabel2", 24.8, 73.8, 30.6, 5.6, 10, true, true);
        row("QRLabel17", 73.8, 99.7, 30.6, 5.6, 10, true, true);
        row("QRLabel16", 99.7, 197.6, 30.6, 5.6, 10, true, true);
        row("QRDBText7", 12.1, 24.8, 36.2, 5.6, 10, false, true);
        row("QRDBText1", 24.8, 73.8, 36.2, 5.6, 10, false, true);
        row("QRDBText10", 73.8, 99.7, 36.2, 5.6, 10, false, true);
        row("QRDBText11", 99.7, 197.6, 36.2, 5.6, 10, false, true);
        row("QRLabel4", 13.2, None, 44.66, 5.6, 10, true, false);
        row("QRLabel13", 82.2, 92.3, 44.36, 6.1, 10, true, false);
        row("QRLabel6", 97.0, 107.1, 44.36, 6.1, 10, true, false);
        row("QRLabel7", 114.0, 134.6, 44.36, 6.1, 10, true, false);
        row("QRLabel8", 142.3, 155.8, 44.36, 6.1, 10, true, false);
        row("QRDBText3", 14.2, None, 51.81, 4.5, 10, false, false);
        row("QRDBText8", 82.0, 92.6, 51.81, 4.5, 10, false, false);
        row("QRDBText4", 96.8, 107.4, 51.81, 4.5, 10, false, false);
        row("QRLabel9", 109.0, None, 51.81, 4.5, 10, true, false);
        row("QRDBText5", 113.7, 134.4, 51.81, 4.5, 10, false, false);
        row("QRLabel10", 137.5, None, 51.81, 4.5, 10, true, false);
        row("QRDBText6", 142.6, 155.8, 51.81, 4.5, 10, false, false);
        row("QRLabel11", 13.2, None, 58.46, 5.6, 10, true, false);
        row("QRExpr1", None, 155.8, 58.46, 4.5, 10, false, false);
        row("QRLabel12", 13.2, None, 63.71, 5.6, 10, true, false);
        row("QRExpr2", None, 156.05, 63.71, 4.5, 10, false, false);
    }
    void itemsAtTheirPlaces()
    {
        QFETCH(QString, item);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, top);
        QFETCH(double, height);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(bool, framed);
        m_doc->store().exec(QStringLiteral("DELETE FROM ORDER_LINE WHERE ID_GOOD = ?"), {m_bread});
        m_report.open(m_order);
        const PreparedDocument doc = m_report.prepare();
        const Primitive *p = doc.find(item);
        QVERIFY(p);
        if (!std::isnan(left))
            QVERIFY2(std::abs(p->rect.left() - left) < 0.1, qPrintable(QString::number(p->rect.left())));
        if (!std::isnan(right))
            QVERIFY2(std::abs(p->rect.right() - right) < 0.1, qPrintable(QString::number(p->rect.right())));
        QVERIFY2(std::abs(p->rect.top() - top) < 0.1, qPrintable(QString::number(p->rect.top())));
        QVERIFY2(std::abs(p->rect.height() - height) < 0.1, qPrintable(QString::number(p->rect.height())));
        QCOMPARE(p->font.family, QStringLiteral("Arial"));
        QCOMPARE(p->font.pointSize, points);
        QCOMPARE(p->font.bold, bold);
        QCOMPARE(p->framed, framed);
        QVERIFY(!p->transparent);
    }

    void bandLinesFullWidth()
    {
        m_report.open(m_order);
        const PreparedDocument doc = m_report.prepare();
        const Primitive *under = doc.find(QStringLiteral("ColumnHeaderBand1"));
        const Primitive *over = doc.find(QStringLiteral("SummaryBand1"));
        QVERIFY(under && over);
        QCOMPARE(under->rect, QRectF(10.0, 44.66 + 6.35, 190.0, 0.0));
        // Two detail rows: the summary starts at 51.01 + 2 x 6.35.
        QCOMPARE(over->rect, QRectF(10.0, 51.01 + 2 * 6.35, 190.0, 0.0));
    }

    void printedTexts()
    {
        m_report.open(m_order);
        const PreparedDocument doc = m_report.prepare();
        auto text = [&doc](const char *item, int n = 0) {
            const auto all = doc.findAll(QString::fromLatin1(item));
            return n < all.size() ? all[n]->text() : QStringLiteral("<none>");
        };
        QCOMPARE(text("QRLabel1"), QStringLiteral("Чек Дистрибьютору к заказу №"));
        QCOMPARE(text("QRDBText9"), QString::number(m_order));
        const QString month = QLocale().monthName(3, QLocale::ShortFormat);
        QCOMPARE(text("QRDBText2"), QStringLiteral("05 %1 2026").arg(month));
        QCOMPARE(text("QRDBText7"), QString::number(m_distributor));
        QCOMPARE(text("QRDBText1"), QStringLiteral("Петров Пётр Петрович"));
        QCOMPARE(text("QRDBText10"), QStringLiteral("(495)123-45-67"));
        // The address box holds one line: the first address line.
        QCOMPARE(text("QRDBText11"), QStringLiteral("125009, г. Москва"));
        // A line per order line: the exact price, not a whole number.
        QCOMPARE(text("QRDBText3", 0), QStringLiteral("Шампунь «Чистая линия»"));
        QCOMPARE(text("QRDBText8", 0), QString::number(m_shampoo));
        QCOMPARE(text("QRDBText4", 0), QStringLiteral("150,5"));
        QCOMPARE(text("QRDBText5", 0), QStringLiteral("3"));
        QCOMPARE(text("QRDBText6", 0), QStringLiteral("451,5"));
        QCOMPARE(text("QRDBText4", 1), QStringLiteral("32"));
        QCOMPARE(text("QRDBText6", 1), QStringLiteral("64"));
        QCOMPARE(text("QRLabel9", 1), QStringLiteral("x"));
        QCOMPARE(text("QRLabel10", 1), QStringLiteral("="));
        // 451.5 + 64, and 5 % of the taxed 451.5.
        QCOMPARE(text("QRExpr1"), QStringLiteral("515,5"));
        QCOMPARE(text("QRExpr2"), QStringLiteral("22,575"));
    }

    void orderWithoutLines()
    {
        const int empty = m_doc->store().addOrder(QDate(2026, 3, 6), m_distributor);
        m_report.open(empty);
        const PreparedDocument doc = m_report.prepare();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(countDetails(doc, 0), 0);
        QCOMPARE(doc.find(QStringLiteral("QRLabel1"))->text(), QStringLiteral("Чек Дистрибьютору к заказу №"));
        QCOMPARE(doc.find(QStringLiteral("QRLabel8"))->text(), QStringLiteral("Сумма"));
        QCOMPARE(doc.find(QStringLiteral("QRLabel11"))->text(), QStringLiteral("Итого"));
        QCOMPARE(doc.find(QStringLiteral("QRExpr1"))->text(), QStringLiteral("0"));
        QCOMPARE(doc.find(QStringLiteral("QRExpr2"))->text(), QStringLiteral("0"));
        for (const char *item : {"QRDBText9", "QRDBText2", "QRDBText7", "QRDBText1", "QRDBText10", "QRDBText11"})
            QVERIFY2(doc.find(QString::fromLatin1(item))->lines.isEmpty(), item);
        // The distributor table keeps its boxes.
        QVERIFY(doc.find(QStringLiteral("QRDBText1"))->framed);
        QVERIFY(!doc.find(QStringLiteral("QRDBText3")));
    }

    void longReceiptOverPages()
    {
        StoreFixture &s = m_doc->store();
        const int big = s.addOrder(QDate(2026, 3, 7), m_distributor);
        for (int i = 0; i < 60; ++i)
            s.addLine(big, i % 2 ? m_bread : m_shampoo, i + 1);
        m_report.open(big);
        const PreparedDocument doc = m_report.prepare();

        // Page 1: 37 rows below the heading and captions (51.01 + 37 x 6.35
        // = 285.96 mm); page 2: the other 23 below the captions, then the sums.
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(countDetails(doc, 0), 37);
        QCOMPARE(countDetails(doc, 1), 23);
        QCOMPARE(doc.findAll(QStringLiteral("QRLabel1")).size(), 1);
        QCOMPARE(doc.findAll(QStringLiteral("QRLabel13")).size(), 2);
        QVERIFY(std::abs(doc.find(QStringLiteral("QRLabel13"), 1)->rect.top() - 9.7) < 1e-6);
        QCOMPARE(doc.findAll(QStringLiteral("ColumnHeaderBand1")).size(), 2);
        QVERIFY(std::abs(doc.find(QStringLiteral("ColumnHeaderBand1"), 1)->rect.top() - 16.35) < 1e-6);
        // The first row of page 2 is the 38th line; the sums follow the last.
        QCOMPARE(doc.find(QStringLiteral("QRDBText5"), 1)->text(), QStringLiteral("38"));
        QCOMPARE(doc.findAll(QStringLiteral("QRExpr1")).size(), 1);
        const Primitive *total = doc.find(QStringLiteral("QRExpr1"), 1);
        QVERIFY(total);
        QVERIFY(std::abs(total->rect.top() - (16.35 + 23 * 6.35 + 1.1)) < 1e-6);
    }

    void nameLongerThanItsBoxIsCut()
    {
        StoreFixture &s = m_doc->store();
        const QString fio = QStringLiteral("Константинопольская Александра Вячеславовна");
        const int d = s.addDistributor(fio);
        const int order = s.addOrder(QDate(2026, 3, 8), d);
        s.addLine(order, m_bread, 1);
        m_report.open(order);
        const PreparedDocument doc = m_report.prepare();
        const Primitive *p = doc.find(QStringLiteral("QRDBText1"));
        QCOMPARE(p->lines.size(), 1);
        QVERIFY(p->lines[0].size() < fio.size());
        QVERIFY(fio.startsWith(p->lines[0]));
        QVERIFY(p->lineWidths[0] <= 49.0);
        // Not on paper either.
        const QList<PdfWord> words = pdfWords(toPdf(doc));
        QVERIFY(findWord(words, fio.section(QLatin1Char(' '), 0, 0)));
        QVERIFY(!findWord(words, QStringLiteral("Вячеславовна")));
    }

    void wordsReadBackFromThePdf_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("top");
        QTest::newRow("heading") << QStringLiteral("Чек") << 51.3 << None << 12.1;
        QTest::newRow("caption centred in its frame") << QStringLiteral("ФИО") << None << None << 30.6;
        QTest::newRow("amount right-aligned") << QStringLiteral("451,5") << None << 155.8 << 51.81;
        QTest::newRow("total, right edge") << QStringLiteral("515,5") << None << 155.8 << 64.81;
        QTest::newRow("tax, right edge") << QStringLiteral("22,575") << None << 156.05 << 70.06;
    }
    void wordsReadBackFromThePdf()
    {
        QFETCH(QString, word);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, top);
        m_report.open(m_order);
        QString error;
        const QList<PdfWord> words = pdfWords(toPdf(m_report.prepare()), &error);
        const PdfWord *w = findWord(words, word);
        QVERIFY2(w, qPrintable(error));
        if (!std::isnan(left))
            QVERIFY2(std::abs(w->xMin - left) < 0.5, qPrintable(QString::number(w->xMin)));
        if (!std::isnan(right))
            QVERIFY2(std::abs(w->xMax - right) < 0.5, qPrintable(QString::number(w->xMax)));
        if (std::isnan(left) && std::isnan(right)) {
            // "ФИО" centred between 24.8 and 73.8.
            QVERIFY2(std::abs((w->xMin + w->xMax) / 2.0 - 49.3) < 0.5, qPrintable(QString::number(w->xMin)));
        }
        QVERIFY2(std::abs(w->yMin - top) < 0.5, qPrintable(QString::number(w->yMin)));
    }

private:
    std::unique_ptr<DocStore> m_doc;
    CheckReport m_report;
    int m_distributor = 0;
    int m_shampoo = 0;
    int m_bread = 0;
    int m_order = 0;
};

TARVO_TEST_CUSTOM_MAIN
{
    QGuiApplication app(argc, argv);
    TestReportReceipt test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_receipt.moc"
