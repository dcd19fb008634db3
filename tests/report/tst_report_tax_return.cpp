// The tax return: every item at its place, the period's sums with orders
// and advances at both bounds, the balance rule and its printed line, an
// empty period, amounts below one and exact zeros, and a few words read back
// from the PDF.
#include "tests/common/TestMain.h"
#include "DocStore.h"
#include "PdfWords.h"

#include "data/DataSet.h"
#include "report/Export.h"
#include "tax/NspReport.h"
#include "tax/TaxFields.h"

#include <QGuiApplication>
#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace tarvo;
using namespace tarvo::report;
using namespace reporttest;

namespace {

// Marks a bound a row does not check; tested with std::isnan because NaN never compares equal.
constexpr double None = std::numeric_limits<double>::quiet_NaN();
// These names must match rows of the period list, since returnFor locates the period by name.
const QString Q1 = QStringLiteral("1 квартал 2025 г.");
// No fixture order falls in the third quarter.
const QString Q3 = QStringLiteral("3 квартал 2025 г.");

// An invalid QVariant means a missing sum and becomes nullopt; otherwise the value is raw
// ten-thousandths, so 1005000 is 100.50.
std::optional<Money> money(const QVariant &v)
{
    if (!v.isValid())
        return std::nullopt;
    return Money::fromRaw(v.toLongLong());
}

} // namespace

class TestReportTaxReturn : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts need the Russian decimal comma, as in 160,50.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void init()
    {
        // The placing rows read one return made once.
        if (m_placed && QByteArray(QTest::currentTestFunction()) == "itemsAtTheirPlaces")
            return;
        // Every other function, and the first placing row, starts from a fresh store.
        m_doc = std::make_unique<DocStore>();
        QVERIFY2(m_doc->error().isEmpty(), qPrintable(m_doc->error()));
        // Tax rate 5 %, given in hundredths of a per cent.
        m_doc->store().setRate(500);
        // These requisites fill the title band: OurIMNS prints in QRDBText1, OurName and OurINN
        // together in QRDBText2, OurFIO in QRDBText3, OurTel in QRDBText4.
        const StoreFixture::Result r = m_doc->store().exec(
            QStringLiteral("UPDATE SETUP SET OurName = ?, OurINN = ?, OurFIO = ?, OurTel = ?, OurIMNS = ?"),
            {QStringLiteral("ООО «Тарво»"), QStringLiteral("7701234567"), QStringLiteral("Соколова Н. В."),
             QStringLiteral("(495)987-65-43"), QStringLiteral("7701")});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Every order the fixtures add uses this distributor.
        m_distributor = m_doc->store().addDistributor(QStringLiteral("Петров Пётр"));
    }
    void cleanup()
    {
        // The report and the period list are closed before the store they read is destroyed.
        m_report.close();
        m_periods.close();
        m_doc.reset();
    }

    // Placed on the page: the printable area starts at 10 mm, the title band
    // at 10, the summary band at 205.5. The period's tax exceeds its
    // advances, so the additional payment prints.
    void itemsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("transparent");
        // Most items are 4.5 high and opaque; only rows passing true expect a transparent item.
        auto row = [](const char *item, double l, double r, double t, double h = 4.5, bool transparent = false) {
            QTest::newRow(item) << QString::fromLatin1(item) << l << r << t << h << transparent;
        };
        // Right edge shared by the amount fields of the table.
        const double amounts = 188.9;
        // Left edge shared by one column of labels of the table.
        const double no = 22.7;
        row("QRLabel1", 17.4, None, 14.2);
        row("QRDBText1", 66.1, None, 14.2, 4.5, true);
        row("QRLabel2", 17.4, None, 19.8);
        row("QRLabel16", 23.5, None, 19.5, 4.5, true);
        row("QRLabel3", 17.4, None, 25.1);
        row("QRLabel4", 17.4, None, 30.6);
        row("QRDBText2", 24.0, None, 30.4, 4.5, true);
        row("QRLabel5", 19.0, None, 35.9);
        row("QRLabel6", 17.4, None, 41.5);
        row("QRDBText3", 19.8, None, 41.2, 4.5, true);
        row("QRLabel7", 17.4, None, 46.8);
        row("QRLabel8", 17.4, None, 52.3);
        row("QRDBText4", 32.5, None, 52.1, 4.5, true);
        row("QRLabel9", 151.8, None, 16.3);
        row("QRLabel10", 149.7, None, 22.7);
        row("QRLabel11", 156.1, None, 35.7);
        row("QRLabel12", 156.1, None, 40.2);
        row("QRLabel13", 96.8, None, 67.1);
        row("QRLabel14", 88.3, None, 73.5);
        row("QRLabel15", 85.4, None, 79.8);
        row("QRDBText5", 94.7, None, 79.8);
        row("QRLabel19", 21.9, None, 92.8);
        row("QRLabel20", 83.0, None, 93.1);
        row("QRLabel21", 175.4, None, 92.8);
        row("QRLabel22", no, None, 102.6);
        // The only item expected taller than 4.5.
        row("QRLabel23", 36.5, None, 101.3, 5.3);
        row("QRDBText6", None, amounts, 101.5);
        row("QRLabel24", 39.9, None, 111.6);
        row("QRLabel25", no, None, 121.7);
        row("QRLabel26", 39.6, None, 120.1);
        row("QRDBText7", None, amounts, 120.6);
        row("QRLabel27", no, None, 130.4);
        row("QRLabel28", 39.6, None, 130.7);
        row("QRDBText8", None, amounts, 131.2);
        row("QRLabel29", no, None, 140.4);
        row("QRLabel30", 39.6, None, 139.1);
        row("QRLabel31", 39.6, None, 143.9);
        row("QRLabel32", None, amounts, 141.2);
        row("QRLabel33", no, None, 150.0);
        row("QRLabel34", 39.9, None, 150.8);
        row("QRDBText9", None, amounts, 151.8);
        row("QRLabel35", no, None, 160.5);
        row("QRLabel36", 39.6, None, 160.5);
        row("QRDBText10", None, amounts, 160.8);
        row("QRLabel37", no, None, 169.0);
        row("QRLabel38", 39.6, None, 169.8);
        row("QRDBText11", None, amounts, 170.9);
        row("QRLabel39", no, None, 179.3);
        row("QRLabel40", 39.6, None, 180.4);
        row("QRLabel41", 39.6, None, 185.7);
        row("QRLabel42", 39.6, None, 190.2);
        // The additional payment ends at 188.6, 0.3 left of the other amounts.
        row("Doplata", None, 188.6, 185.2);
        row("QRLabel17", 16.3, None, 207.6);
        row("QRLabel18", 164.5, None, 207.6);
    }
    void itemsAtTheirPlaces()
    {
        QFETCH(QString, item);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, top);
        QFETCH(double, height);
        QFETCH(bool, transparent);
        // One return serves every row.
        if (!m_placed) {
            fillFirstQuarter();
            // m_placed survives cleanup, so later rows reuse this document while init skips
            // rebuilding the store for them.
            m_placed = returnFor(Q1);
        }
        const PreparedDocument &doc = *m_placed;
        // The whole return fits on one page.
        QCOMPARE(doc.pageCount(), 1);
        const Primitive *p = doc.find(item);
        QVERIFY(p);
        // Empty lines would mean the item printed nothing.
        QVERIFY(!p->lines.isEmpty());
        if (!std::isnan(left))
            QVERIFY2(std::abs(p->rect.left() - left) < 0.1, qPrintable(QString::number(p->rect.left())));
        if (!std::isnan(right))
            QVERIFY2(std::abs(p->rect.right() - right) < 0.1, qPrintable(QString::number(p->rect.right())));
        QVERIFY2(std::abs(p->rect.top() - top) < 0.1, qPrintable(QString::number(p->rect.top())));
        QVERIFY2(std::abs(p->rect.height() - height) < 0.1, qPrintable(QString::number(p->rect.height())));
        QCOMPARE(p->transparent, transparent);
        // Every item uses Arial 10 with the third FontDef member false.
        QCOMPARE(p->font, (FontDef{QStringLiteral("Arial"), 10, false}));
        // Each text on one line.
        QCOMPARE(p->lines.size(), 1);
    }

    void tableLines()
    {
        fillFirstQuarter();
        const PreparedDocument doc = returnFor(Q1);
        // Tops and bottoms are relative to the printable area, which starts 10 mm down; hence the
        // + 10 below.
        const double tops[] = {80.2, 89.7, 99.2, 108.7, 118.3, 127.8, 139.2, 148.7, 158.2, 167.7};
        const double bottoms[] = {90.0, 99.5, 109.0, 118.5, 128.1, 139.4, 149.0, 158.5, 168.0, 186.8};
        // The rows overlap: row 2's top 89.7 equals 90.0 − 0.3, while row 7's 139.2 is 0.1 off
        // 139.4 − 0.3, inside the 0.11 tolerance.
        for (int i = 0; i < 10; ++i) {
            // QRShape1 to QRShape10 are the rectangles of the table, one per row.
            const Primitive *r = doc.find(QStringLiteral("QRShape%1").arg(i + 1));
            QVERIFY(r);
            QCOMPARE(r->kind, Primitive::Kind::Rect);
            QCOMPARE(r->rect, QRectF(QPointF(20.3, 10 + tops[i]), QPointF(190.2, 10 + bottoms[i])));
            // Each row starts 0.3 mm above the bottom of the one before.
            if (i > 0)
                QVERIFY(std::abs(tops[i] - (bottoms[i - 1] - 0.3)) < 0.11);
        }
        // Two vertical lines from 90.2 to 196.5 at x 33.4 and 172.3, expected as zero-width rects.
        for (const auto &[name, x] : {std::pair{"QRShape11", 33.4}, {"QRShape12", 172.3}}) {
            const Primitive *v = doc.find(QString::fromLatin1(name));
            QVERIFY(v);
            QCOMPARE(v->kind, Primitive::Kind::Line);
            QCOMPARE(v->rect, QRectF(QPointF(x, 90.2), QPointF(x, 196.5)));
        }
    }

    void sumsOfThePeriod()
    {
        fillFirstQuarter();
        const PreparedDocument doc = returnFor(Q1);
        auto text = [&doc](const char *item) {
            const Primitive *p = doc.find(QString::fromLatin1(item));
            return p ? p->text() : QStringLiteral("<none>");
        };
        QCOMPARE(text("QRLabel1"), QStringLiteral("В Инспекцию МНС России №  ______ по"));
        QCOMPARE(text("QRDBText1"), QStringLiteral("7701"));
        QCOMPARE(text("QRDBText2"), QStringLiteral("ООО «Тарво», ИНН 7701234567"));
        QCOMPARE(text("QRDBText3"), QStringLiteral("Соколова Н. В."));
        QCOMPARE(text("QRDBText4"), QStringLiteral("(495)987-65-43"));
        QCOMPARE(text("QRLabel10"), QStringLiteral("\"___\"  __________ 20__ г."));
        QCOMPARE(text("QRDBText5"), Q1);
        // The orders dated at Start and at Finish count, those outside do not.
        QCOMPARE(text("QRDBText6"), QStringLiteral("160,50"));
        // Taxed sales are 100.00 on January 1 plus 10.00 of soap on March 31 = 110.00; with 50.50
        // of bread the total is 160.50.
        QCOMPARE(text("QRDBText7"), QStringLiteral("110,00"));
        // Untaxed: the single bread line.
        QCOMPARE(text("QRDBText8"), QStringLiteral("50,50"));
        // Fixed text, printed with a full stop even under the Russian locale.
        QCOMPARE(text("QRLabel32"), QStringLiteral("0.00"));
        // The rate 500 prints as a whole 5.
        QCOMPARE(text("QRDBText9"), QStringLiteral("5"));
        // 5 % of 110.00 = 5.50.
        QCOMPARE(text("QRDBText10"), QStringLiteral("5,50"));
        // So does January's advance, dated at Start; December's does not.
        QCOMPARE(text("QRDBText11"), QStringLiteral("5"));
        // Whole numbers 6 (5.5 to even) and 5: the additional payment, exact.
        QCOMPARE(text("Doplata"), QStringLiteral("0,5"));
        // When the payment prints, the offset item is absent altogether.
        QCOMPARE(text("Zachet"), QStringLiteral("<none>"));
        // Both captions are fixed texts.
        QCOMPARE(text("QRLabel41"), QStringLiteral("Подлежит доплате"));
        QCOMPARE(text("QRLabel42"), QStringLiteral("Подлежит зачету (возврату)"));
        QCOMPARE(text("QRLabel36"), QStringLiteral("Сумма налога с продаж, подлежащая взносу в бюджет (стр. 1a) x (стр. 2)"));
    }

    void balanceRule_data()
    {
        QTest::addColumn<QVariant>("tax");
        QTest::addColumn<QVariant>("advances");
        QTest::addColumn<bool>("doplata");
        QTest::addColumn<QString>("amount");
        auto raw = [](qint64 v) { return QVariant(v); };
        // The rows fix the rule: Doplata prints only when the tax rounded half to even exceeds the
        // rounded advances, and the amount is the exact difference, missing values counting as
        // zero; 100.50 rounds to 100, equal to 100.00, so Zachet shows 100.00 − 100.50 = −0,5.
        QTest::newRow("100.50 and 100.00: offset -0.5") << raw(1005000) << raw(1000000) << false << "-0,5";
        // 101.50 rounds to 102, above 101, so Doplata shows 101.50 − 101.00 = 0,5.
        QTest::newRow("101.50 and 101.00: pay 0.5") << raw(1015000) << raw(1010000) << true << "0,5";
        QTest::newRow("both missing: offset 0") << QVariant() << QVariant() << false << "0";
        // 1.2345 rounds to 1, above 0, so the full unrounded tax is payable.
        QTest::newRow("no advances: pay the tax") << raw(12345) << QVariant() << true << "1,2345";
        QTest::newRow("no tax: offset the advances") << QVariant() << raw(20000) << false << "2";
        // Half to even: 2.5 goes down to 2, which does not exceed 2.00.
        QTest::newRow("2.5 rounds to 2: offset -0.5") << raw(25000) << raw(20000) << false << "-0,5";
        QTest::newRow("3.5 rounds to 4: pay 0.5") << raw(35000) << raw(30000) << true << "0,5";
        // 3.00 against 5.00: the offset is 5 − 3 = 2.
        QTest::newRow("more advances than tax") << raw(30000) << raw(50000) << false << "2";
        QTest::newRow("equal") << raw(30000) << raw(30000) << false << "0";
    }
    void balanceRule()
    {
        QFETCH(QVariant, tax);
        QFETCH(QVariant, advances);
        QFETCH(bool, doplata);
        QFETCH(QString, amount);
        // Missing sums reach Balance::of as nullopt.
        const Balance b = Balance::of(money(tax), money(advances));
        QCOMPARE(b.doplataPrints, doplata);
        // Exactly one of the two lines prints.
        QCOMPARE(b.zachetPrints, !doplata);
        QCOMPARE(doplata ? b.doplata : b.zachet, amount);
    }

    void balanceLinePrinted_data()
    {
        QTest::addColumn<double>("januarySales");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("text");
        // 5 % of the taxed sales is the tax. January's is accrued as an
        // advance; February adds 0.50 of tax.
        QTest::newRow("tax 100.50, advances 100.00") << 2000.0 << "Zachet" << "-0,5";
        // 2020.0 gives a January advance of 101.00 and a tax of 101.00 + 0.50 = 101.50, which
        // rounds to 102.
        QTest::newRow("tax 101.50, advances 101.00") << 2020.0 << "Doplata" << "0,5";
    }
    void balanceLinePrinted()
    {
        QFETCH(double, januarySales);
        QFETCH(QString, printed);
        QFETCH(QString, text);
        StoreFixture &s = m_doc->store();
        // January's order goes in before the accrual, so its 5 % becomes the advance: 100.00 for
        // 2000.0 of sales.
        s.addLine(s.addOrder(QDate(2025, 1, 10), m_distributor), s.addGood(QStringLiteral("Товар"), januarySales, true), 1);
        QVERIFY(m_doc->accrue() > 0);
        // February's 10.00 of soap is added after the accrual and adds 0.50 of tax only.
        s.addLine(s.addOrder(QDate(2025, 2, 10), m_distributor), s.addGood(QStringLiteral("Мыло"), 10.00, true), 1);
        const PreparedDocument doc = returnFor(Q1);
        const QString other = printed == QLatin1String("Doplata") ? QStringLiteral("Zachet") : QStringLiteral("Doplata");
        // The other balance line must not appear at all.
        QVERIFY(!doc.find(other));
        const Primitive *p = doc.find(printed);
        QVERIFY(p);
        QCOMPARE(p->text(), text);
        // Either balance line ends at the same right edge.
        QVERIFY(std::abs(p->rect.right() - 188.6) < 0.1);
        // Both captions print whatever the balance.
        QVERIFY(doc.find(QStringLiteral("QRLabel41")) && doc.find(QStringLiteral("QRLabel42")));
    }

    void emptyPeriod()
    {
        fillFirstQuarter();
        // Q3 stays empty even with the first quarter filled.
        const PreparedDocument doc = returnFor(Q3);
        for (const char *item : {"QRDBText6", "QRDBText7", "QRDBText8", "QRDBText10", "QRDBText11"})
            QVERIFY2(doc.find(QString::fromLatin1(item))->lines.isEmpty(), item);
        // The fixed text and the rate still print.
        QCOMPARE(doc.find(QStringLiteral("QRLabel32"))->text(), QStringLiteral("0.00"));
        QCOMPARE(doc.find(QStringLiteral("QRDBText9"))->text(), QStringLiteral("5"));
        QCOMPARE(doc.find(QStringLiteral("QRDBText5"))->text(), Q3);
        // With no tax and no advances the balance is Zachet 0, as in the balanceRule row with both
        // missing.
        QVERIFY(!doc.find(QStringLiteral("Doplata")));
        const Primitive *zachet = doc.find(QStringLiteral("Zachet"));
        QVERIFY(zachet);
        QCOMPARE(zachet->text(), QStringLiteral("0"));
        QVERIFY(std::abs(zachet->rect.right() - 188.6) < 0.1);
        // Zachet sits lower on the page than Doplata's 185.2.
        QVERIFY(std::abs(zachet->rect.top() - 189.7) < 0.1);
    }

    void amountsBelowOneAndExactZeros()
    {
        // Half a rouble of untaxed goods: the taxed turnover and the tax are
        // exactly zero.
        StoreFixture &s = m_doc->store();
        // This 0.50 line of untaxed goods is the only sale of the quarter.
        const int good = s.addGood(QStringLiteral("Спички"), 0.50, false);
        s.addLine(s.addOrder(QDate(2025, 3, 3), m_distributor), good, 1);
        const PreparedDocument doc = returnFor(Q1);
        // Amounts below one print without a leading zero: 0.50 becomes ",50".
        QCOMPARE(doc.find(QStringLiteral("QRDBText6"))->text(), QStringLiteral(",50"));
        QCOMPARE(doc.find(QStringLiteral("QRDBText8"))->text(), QStringLiteral(",50"));
        // Exact zeros print ",00", unlike the null sums of an empty period, which print nothing.
        QCOMPARE(doc.find(QStringLiteral("QRDBText7"))->text(), QStringLiteral(",00"));
        QCOMPARE(doc.find(QStringLiteral("QRDBText10"))->text(), QStringLiteral(",00"));
    }

    // Line 2: the rate in per cent with the locale's decimal separator, like
    // every other figure of the form.
    void rateWithTheLocalesSeparator_data()
    {
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("printed");
        QTest::newRow("3.33 %") << qint64(333) << true << "3,33";
        QTest::newRow("1.25 %") << qint64(125) << true << "1,25";
        QTest::newRow("5.5 %") << qint64(550) << true << "5,5";
        QTest::newRow("whole") << qint64(500) << true << "5";
        QTest::newRow("English locale") << qint64(333) << false << "3.33";
    }
    void rateWithTheLocalesSeparator()
    {
        QFETCH(qint64, rate);
        QFETCH(bool, russian);
        QFETCH(QString, printed);
        // 333 hundredths of a per cent prints 3,33; 550 drops its trailing zero to 5,5.
        m_doc->store().setRate(rate);
        m_doc->store().addOrder(QDate(2025, 2, 3), m_distributor);
        // Only the preparation runs under the row's locale.
        QLocale::setDefault(russian ? QLocale(QLocale::Russian, QLocale::Russia)
                                    : QLocale(QLocale::English, QLocale::UnitedStates));
        const PreparedDocument doc = returnFor(Q1);
        // Restored before any QCOMPARE, because a failed compare returns from the function and
        // would leave English in place for the functions after it.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(doc.find(QStringLiteral("QRDBText9"))->text(), printed);
        // The fixed text of line 1в keeps its full stop.
        QCOMPARE(doc.find(QStringLiteral("QRLabel32"))->text(), QStringLiteral("0.00"));
    }

    void wordsReadBackFromThePdf_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("top");
        // Coordinates are the same millimetres as the placing rows: the heading matches
        // QRLabel13's 96.8 and 67.1.
        QTest::newRow("heading") << QStringLiteral("Расчет") << 96.8 << None << 67.1;
        // Only the top is checked, since the INN is one word inside QRDBText2's text.
        QTest::newRow("firm over the blank") << QStringLiteral("7701234567") << None << None << 30.4;
        // The total's word must end at 188.9, the right edge of QRDBText6.
        QTest::newRow("total, right edge") << QStringLiteral("160,50") << None << 188.9 << 101.5;
        QTest::newRow("line 1в") << QStringLiteral("0.00") << None << 188.9 << 141.2;
        QTest::newRow("additional payment") << QStringLiteral("0,5") << None << 188.6 << 185.2;
        // Left edge 16.3 and top 207.6 are QRLabel17's.
        QTest::newRow("signature") << QStringLiteral("Руководитель") << 16.3 << None << 207.6;
    }
    void wordsReadBackFromThePdf()
    {
        QFETCH(QString, word);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, top);
        fillFirstQuarter();
        QString error;
        // Renders the same prepared return to PDF and extracts its words; error carries the
        // extraction's failure text for the message below.
        const QList<PdfWord> words = pdfWords(toPdf(returnFor(Q1)), &error);
        const PdfWord *w = findWord(words, word);
        QVERIFY2(w, qPrintable(error));
        // PDF words get a 0.5 tolerance, wider than the 0.1 used for primitives.
        if (!std::isnan(left))
            QVERIFY2(std::abs(w->xMin - left) < 0.5, qPrintable(QString::number(w->xMin)));
        if (!std::isnan(right))
            QVERIFY2(std::abs(w->xMax - right) < 0.5, qPrintable(QString::number(w->xMax)));
        QVERIFY2(std::abs(w->yMin - top) < 0.5, qPrintable(QString::number(w->yMin)));
    }

private:
    // Orders of the first quarter of 2025 exactly at its Start and Finish,
    // one the day before and one the day after; the advances of December
    // and of January (dated at Start), accrued before March's order.
    void fillFirstQuarter()
    {
        // December 31's 7 × 100.00 and April 1's 10 × 100.00 fall outside Q1; January 1's 100.00
        // is on its Start.
        StoreFixture &s = m_doc->store();
        const int taxed = s.addGood(QStringLiteral("Шампунь"), 100.00, true);
        const int soap = s.addGood(QStringLiteral("Мыло"), 10.00, true);
        const int untaxed = s.addGood(QStringLiteral("Хлеб"), 50.50, false);
        s.addLine(s.addOrder(QDate(2024, 12, 31), m_distributor), taxed, 7);
        s.addLine(s.addOrder(QDate(2025, 1, 1), m_distributor), taxed, 1);
        s.addLine(s.addOrder(QDate(2025, 4, 1), m_distributor), taxed, 10);
        // Two accruals, each required to return more than zero; afterwards the latest advance must
        // be dated 2025-01-01, January's, whose 5 % of 100.00 is the 5 that QRDBText11 prints.
        QVERIFY(m_doc->accrue() > 0);
        QVERIFY(m_doc->accrue() > 0);
        QCOMPARE(s.scalar(QStringLiteral("SELECT max(Data) FROM AVANS")).toString(), QStringLiteral("2025-01-01"));
        // March 31's order is added after the accruals, so no advance includes its 60.50.
        const int last = s.addOrder(QDate(2025, 3, 31), m_distributor);
        s.addLine(last, untaxed, 1);
        s.addLine(last, soap, 1);
    }

    // The return of the named period, as the command prints it.
    PreparedDocument returnFor(const QString &period)
    {
        // Set up and opened anew on each call; cleanup closes it.
        NspReport::setUpPeriodList(&m_periods);
        m_periods.open();
        // An unknown name only warns; the report then opens a default Period{}.
        if (!m_periods.locate(fields::tax::PeriodName, period))
            qWarning("no period %s", qPrintable(period));
        m_report.open(NspReport::currentPeriod(m_periods).value_or(Period{}));
        return m_report.prepare();
    }

    std::unique_ptr<DocStore> m_doc;
    // Kept across rows and functions, since cleanup does not reset it.
    std::optional<PreparedDocument> m_placed;
    // The period list returnFor reopens and locates in.
    DataSet m_periods{QStringLiteral("aqPeriods")};
    NspReport m_report;
    int m_distributor = 0;
};

TARVO_TEST_CUSTOM_MAIN
{
    QGuiApplication app(argc, argv);
    TestReportTaxReturn test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_tax_return.moc"
