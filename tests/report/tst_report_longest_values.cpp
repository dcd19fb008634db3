// The three documents filled with the longest values the store holds: names
// and requisites of 50 characters (words, one long word, digits), amounts up
// to 999 999 999 999,99 and beyond, prices up to the store's 900 000 with
// four decimals. Checked from
// the placed items: every text stays in its box, clear of every other text
// and every line; no amount is cut or printed below 6 pt; texts that do not
// fit are cut to what fits and nothing else.
#include "tests/common/TestMain.h"
#include "DocStore.h"
#include "LayoutCheck.h"

#include "data/DataSet.h"
#include "orders/CheckReport.h"
#include "tax/NspReport.h"
#include "tax/PPReport.h"
#include "tax/TaxFields.h"

#include <QGuiApplication>
#include <QtTest>

#include <tuple>

using namespace tarvo;
using namespace tarvo::report;
using namespace reporttest;

namespace {

constexpr int Longest = 50;

// A value of exactly 50 characters of the given kind.
QString longest(const QString &kind, const QString &words)
{
    if (kind == QLatin1String("one word"))
        return QString(Longest, QChar(0x0428));   // "Ш", the widest letter
    if (kind == QLatin1String("digits"))
        return QStringLiteral("1234567890").repeated(Longest / 10);
    QString text = words;
    while (text.size() < Longest)
        text += QLatin1Char(' ') + words;
    return text.left(Longest);
}

// The printed text with its lines joined again.
QString whole(const PreparedDocument &doc, const char *item, int page = 0)
{
    const Primitive *p = doc.find(QString::fromLatin1(item), page);
    return p ? p->lines.join(QString()) : QStringLiteral("<none>");
}

void addKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("words") << QStringLiteral("words");
    QTest::newRow("one word") << QStringLiteral("one word");
    QTest::newRow("digits") << QStringLiteral("digits");
}

} // namespace

class TestReportLongestValues : public QObject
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
    }
    void cleanup()
    {
        m_check.close();
        m_pp.close();
        m_nsp.close();
        m_periods.close();
        m_doc.reset();
    }

    void receipt_data() { addKinds(); }
    void receipt()
    {
        QFETCH(QString, kind);
        StoreFixture &s = m_doc->store();
        const QString name = longest(kind, QStringLiteral("Константинопольский"));
        const QString address = longest(kind, QStringLiteral("ул. Краснопролетарская"));
        const QString phone = longest(kind, QStringLiteral("(495)123-45-67"));
        const int distributor = s.addDistributor(name, address + QStringLiteral("\r\n"), phone);
        const int order = s.addOrder(QDate(2026, 3, 5), distributor);
        // Price and quantity (the store takes up to 900 000 and 100 000): a
        // price of four decimals, the largest price, the longest price with
        // the longest line amount, then eleven lines of the largest amount,
        // so that the total passes 999 999 999 999,99.
        QList<std::tuple<QString, int>> lines{{QStringLiteral("123.4567"), 3},
                                              {QStringLiteral("900000"), 1},
                                              {QStringLiteral("899999.9999"), 99999}};
        for (int i = 0; i < 11; ++i)
            lines.append({QStringLiteral("900000"), 100000});
        for (const auto &[price, quantity] : lines) {
            QCOMPARE(s.call(QStringLiteral("Good_Insert"), {longest(kind, QStringLiteral("Шампунь")), price, true}),
                     QString());
            s.addLine(order, s.scalar(QStringLiteral("SELECT max(ID_GOOD) FROM GOOD")).toInt(), quantity);
        }
        m_check.open(order);
        const PreparedDocument doc = m_check.prepare();
        QCOMPARE(doc.pageCount(), 1);
        const QStringList faults = layoutFaults(doc);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Prices and amounts whole, whatever their size.
        QCOMPARE(whole(doc, "QRDBText4", 0), QStringLiteral("123,4567"));
        QCOMPARE(whole(doc, "QRDBText6", 0), QStringLiteral("370,3701"));
        const QList<const Primitive *> prices = doc.findAll(QStringLiteral("QRDBText4"));
        const QList<const Primitive *> amounts = doc.findAll(QStringLiteral("QRDBText6"));
        const QList<const Primitive *> goods = doc.findAll(QStringLiteral("QRDBText3"));
        QCOMPARE(prices.size(), 14);
        QCOMPARE(prices[1]->lines.join(QString()), QStringLiteral("900000"));
        QCOMPARE(prices[2]->lines.join(QString()), QStringLiteral("899999,9999"));
        QCOMPARE(amounts[2]->lines.join(QString()), QStringLiteral("89999099990,0001"));
        QCOMPARE(amounts[13]->lines.join(QString()), QStringLiteral("90000000000"));
        // A price that fits keeps the report's size; one that does not is
        // made smaller, not cut.
        QCOMPARE(prices[1]->font.pointSize, 10.0);
        QVERIFY(prices[0]->font.pointSize < 10.0);
        QCOMPARE(whole(doc, "QRExpr1"), QStringLiteral("1080000000360,37"));
        // Names are cut to what fits their box, nothing else: the lines that
        // print are the start of the value.
        const QString blank = kind == QLatin1String("words") ? QStringLiteral(" ") : QString();
        const QList<std::pair<const Primitive *, QString>> cut{
            {doc.find(QStringLiteral("QRDBText1")), name},
            {doc.find(QStringLiteral("QRDBText10")), phone},
            {doc.find(QStringLiteral("QRDBText11")), address},
            {goods[0], longest(kind, QStringLiteral("Шампунь"))}};
        for (const auto &[p, value] : cut) {
            QVERIFY2(!p->lines.isEmpty(), qPrintable(p->name));
            QVERIFY2(value.startsWith(p->lines.join(blank)), qPrintable(p->name));
        }
    }

    void paymentOrder_data() { addKinds(); }
    void paymentOrder()
    {
        QFETCH(QString, kind);
        StoreFixture &s = m_doc->store();
        QStringList sets;
        QVariantList values;
        for (const char *column : {"OurName", "OurINN", "OurBank", "OurBIK", "OurKorrSch", "OurRs", "MNSINN",
                                   "MNSBank", "MNSBIK", "MNSKorrSch", "MNSRs", "MNSNAME"}) {
            sets << QStringLiteral("%1 = ?").arg(QLatin1String(column));
            values << longest(kind, QStringLiteral("Общество с ограниченной ответственностью"));
        }
        const StoreFixture::Result r = s.exec(QStringLiteral("UPDATE SETUP SET ") + sets.join(QStringLiteral(", ")),
                                              values);
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(s.insertAdvanceUnchecked(QStringLiteral("2025-12-01"), 9999999999999900LL), QString());
        m_pp.setAdvanceId(s.scalar(QStringLiteral("SELECT max(ID_AVANS) FROM AVANS")).toInt());
        m_pp.open();
        const PreparedDocument doc = m_pp.prepare(DateTime::fromDate(QDate(2026, 12, 31)));
        QCOMPARE(doc.pageCount(), 1);
        const QStringList faults = layoutFaults(doc);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        QCOMPARE(whole(doc, "QRDBText9"), QStringLiteral("999999999999,99"));
        QCOMPARE(doc.find(QStringLiteral("QRDBText9"))->font.pointSize, 10.0);
        // The form code inside its frame, whole.
        QCOMPARE(whole(doc, "QRLabel5"), QStringLiteral("0401060"));
        // The parties' names and banks wrap in their blocks, and what prints
        // is the start of the value; digits are requisites printed whole.
        const QString value = values.first().toString();
        const QString blank = kind == QLatin1String("words") ? QStringLiteral(" ") : QString();
        for (const char *item : {"QRDBText14", "QRDBText12", "QRDBText10", "QRDBText5"}) {
            const Primitive *p = doc.find(QString::fromLatin1(item));
            QVERIFY2(value.startsWith(p->lines.join(blank)), item);
        }
        if (kind != QLatin1String("digits")) {
            for (const char *item : {"QRDBText14", "QRDBText12"})
                QVERIFY2(doc.find(QString::fromLatin1(item))->lines.size() >= 2, item);
        }
        if (kind == QLatin1String("digits")) {
            for (const char *item : {"QRDBText13", "QRDBText11", "QRDBText8", "QRDBText7", "QRDBText6", "QRDBText2",
                                     "QRDBText3", "QRDBText4", "QRDBText14", "QRDBText12"})
                QCOMPARE(whole(doc, item), value);
        }
    }

    void taxReturn_data()
    {
        addKinds();
    }
    void taxReturn()
    {
        QFETCH(QString, kind);
        StoreFixture &s = m_doc->store();
        const QString value = longest(kind, QStringLiteral("Общество с ограниченной ответственностью"));
        const StoreFixture::Result r = s.exec(
            QStringLiteral("UPDATE SETUP SET OurName = ?, OurINN = ?, OurFIO = ?, OurTel = ?, OurIMNS = ?, NsP = ?"),
            {value, longest(kind, QStringLiteral("7701234567")), value, value, value, 333});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Turnover 999 999 999 999,99 (prices up to 900 000, quantities up
        // to 100 000): about half taxed; the quarter's advances
        // 999 999 999 999,9999, so the amount to offset prints.
        const int d = s.addDistributor(QStringLiteral("Петров"));
        const int order = s.addOrder(QDate(2025, 2, 10), d);
        QList<std::tuple<QString, bool, int>> lines{{QStringLiteral("900000"), true, 55555},
                                                    {QStringLiteral("900000"), false, 55556},
                                                    {QStringLiteral("99999.99"), false, 1}};
        for (int i = 0; i < 5; ++i)
            lines << std::tuple{QStringLiteral("900000"), true, 100000} << std::tuple{QStringLiteral("900000"), false, 100000};
        for (const auto &[price, taxed, quantity] : lines) {
            QCOMPARE(s.call(QStringLiteral("Good_Insert"), {QStringLiteral("Товар"), price, taxed}), QString());
            s.addLine(order, s.scalar(QStringLiteral("SELECT max(ID_GOOD) FROM GOOD")).toInt(), quantity);
        }
        QCOMPARE(s.insertAdvanceUnchecked(QStringLiteral("2025-01-01"), 9999999999999999LL), QString());

        const PreparedDocument doc = returnFor(QStringLiteral("1 квартал 2025 г."));
        const QStringList faults = layoutFaults(doc);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(whole(doc, "QRDBText6"), QStringLiteral("999999999999,99"));
        QCOMPARE(whole(doc, "QRDBText7"), QStringLiteral("499999500000,00"));
        QCOMPARE(whole(doc, "QRDBText8"), QStringLiteral("500000499999,99"));
        QCOMPARE(whole(doc, "QRDBText9"), QStringLiteral("3,33"));
        QCOMPARE(whole(doc, "QRDBText10"), QStringLiteral("16649983350,00"));
        QCOMPARE(whole(doc, "QRDBText11"), QStringLiteral("999999999999,9999"));
        QCOMPARE(whole(doc, "Zachet"), QStringLiteral("983350016649,9999"));
        // Every amount at 6 pt at least, right-aligned at the column's edge.
        for (const char *item : {"QRDBText6", "QRDBText7", "QRDBText8", "QRDBText10", "QRDBText11"}) {
            const Primitive *p = doc.find(QString::fromLatin1(item));
            QVERIFY2(p->font.pointSize >= Box::MinPointSize, item);
            for (int l = 0; l < p->lines.size(); ++l)
                QVERIFY2(std::abs(p->lineLeft(l) + p->lineWidths[l] - 188.9) < 1e-6, item);
        }
        // Without advances the additional payment prints, as long.
        QCOMPARE(s.exec(QStringLiteral("DELETE FROM AVANS"), {}).error, QString());
        m_nsp.close();
        m_nsp.open(m_nsp.period());
        const PreparedDocument due = m_nsp.prepare();
        QVERIFY2(layoutFaults(due).isEmpty(), qPrintable(layoutFaults(due).join(QLatin1Char('\n'))));
        QCOMPARE(whole(due, "Doplata"), QStringLiteral("16649983350"));
    }

private:
    PreparedDocument returnFor(const QString &period)
    {
        NspReport::setUpPeriodList(&m_periods);
        m_periods.open();
        if (!m_periods.locate(fields::tax::PeriodName, period))
            qWarning("no period %s", qPrintable(period));
        m_nsp.open(NspReport::currentPeriod(m_periods).value_or(Period{}));
        return m_nsp.prepare();
    }

    std::unique_ptr<DocStore> m_doc;
    CheckReport m_check;
    PPReport m_pp;
    NspReport m_nsp;
    DataSet m_periods{QStringLiteral("aqPeriods")};
};

TARVO_TEST_CUSTOM_MAIN
{
    QGuiApplication app(argc, argv);
    TestReportLongestValues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_longest_values.moc"
