// The orders window over more orders than an open lists at first: the rows
// and totals read a page at a time are right at the end and back at the
// start, a sort keeps the row count and the Russian alphabetical order
// (equal values by number), a posted line reads again only its own order's
// row, and the window opened again shows orders and names changed
// meanwhile, by this program or another.

#include "tests/common/TestMain.h"
#include "OrdersTest.h"

#include "data/Collation.h"
#include "data/DataSetModel.h"
#include "data/RowSource.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::fields::orders;
using test::OrdersWorld;

using namespace tarvo::test::columns;
using test::money;
using test::rub;

namespace {

constexpr int Orders = 700;   // more than the keys an open reads

} // namespace

class TestOrderPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void scrollingToTheEndAndBack();
    void sortKeepsTheCountAndTheRussianOrder_data();
    void sortKeepsTheCountAndTheRussianOrder();
    void postReadsOnlyItsOrder();
    void reopeningShowsWhatChangedMeanwhile_data();
    void reopeningShowsWhatChangedMeanwhile();

private:
    // Orders 1 ... 700 of six distributors in turn; order n has one line of
    // n loaves at 25 roubles: QTY n, SUMM 25 n. Addresses alike but for
    // case in pairs, every phone the same.
    void fill();

    std::unique_ptr<OrdersWorld> w;
    QList<int> m_distributors;
    int m_bread = 0;
};

void TestOrderPages::init()
{
    m_distributors.clear();
    w = std::make_unique<OrdersWorld>();
    QVERIFY2(w->store.error().isEmpty(), qPrintable(w->store.error()));
}

void TestOrderPages::cleanup()
{
    w.reset();
}

void TestOrderPages::fill()
{
    // Case and Ё as a Russian reader sorts them: абрамов, Елкин, ёлкин, Жуков, ЯКОВЛЕВ, Adams last.
    const char *const names[] = {"Жуков", "ёлкин", "Adams", "ЯКОВЛЕВ", "абрамов", "Елкин"};
    const char *const addresses[] = {"ул. Мира, 1", "Аллея, 2", "УЛ. МИРА, 1", "аллея, 2", "Проспект, 3", "ул. мира, 1"};
    for (int i = 0; i < 6; ++i)
        m_distributors << w->store.addDistributor(QString::fromUtf8(names[i]), QString::fromUtf8(addresses[i]));
    m_bread = w->store.addGood(QStringLiteral("Хлеб"), 25.0, false);
    QVariantList ids;
    for (int d : std::as_const(m_distributors))
        ids << d;
    const StoreFixture::Result orders = w->store.exec(
        QStringLiteral("INSERT INTO \"ORDER\" (DATE, ID_DISTRIBUTOR) WITH RECURSIVE n(i) AS "
                       "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "SELECT date('2030-01-01', '+' || (i % 40) || ' days'), "
                       "CASE i % 6 WHEN 0 THEN ? WHEN 1 THEN ? WHEN 2 THEN ? WHEN 3 THEN ? WHEN 4 THEN ? ELSE ? END FROM n")
            .arg(Orders),
        ids);
    QVERIFY2(orders.error.isEmpty(), qPrintable(orders.error));
    const StoreFixture::Result lines = w->store.exec(
        QStringLiteral("INSERT INTO ORDER_LINE (ID_ORDER, ID_GOOD, QUANTITY) SELECT ID_ORDER, ?, ID_ORDER FROM \"ORDER\""),
        {m_bread});
    QVERIFY2(lines.error.isEmpty(), qPrintable(lines.error));
}

void TestOrderPages::scrollingToTheEndAndBack()
{
    fill();
    QVERIFY(w->show());
    DataSet *orders = w->aqOrders();
    QAbstractItemModel *model = w->ehgOrders()->model();
    QCOMPARE(model->rowCount(), Orders);
    // Neither every key nor every page was read to open the window.
    QCOMPARE(orders->knownKeyCount(), DataSet::FirstKeys);
    QVERIFY(!orders->isRowLoaded(Orders - 1));

    const auto rowIsRight = [&](int r) {
        const int id = model->index(r, OId).data().toInt();
        // The stored query's own order: by number.
        return id == r + 1 && model->index(r, OQty).data().toString() == QString::number(id)
               && money(orders, r, Summ) == rub(qint64(id) * 250000)
               && model->index(r, OFio).data().toString()
                      == w->storeValue(QStringLiteral("SELECT FIO FROM V_ORDER WHERE ID_ORDER = %1").arg(id)).toString();
    };
    w->ehgOrders()->scrollToBottom();
    QCoreApplication::processEvents();
    // The last keys read backwards, without those between.
    QCOMPARE(orders->knownKeyCount(), DataSet::FirstKeys);
    for (int r = Orders - 10; r < Orders; ++r)
        QVERIFY2(rowIsRight(r), qPrintable(QString::number(r)));
    test::clickCell(w->ehgOrders(), Orders - 1, OFio);
    QCOMPARE(orders->asInteger(IdOrder), Orders);
    QCOMPARE(w->aqOrderLine()->asInteger(Quantity), Orders);

    w->ehgOrders()->scrollToTop();
    QCoreApplication::processEvents();
    for (int r = 0; r < 10; ++r)
        QVERIFY2(rowIsRight(r), qPrintable(QString::number(r)));
    // Every row, whichever page it is on; the first keys then reach the
    // last ones and the list is whole.
    for (int r = 0; r < Orders; ++r)
        QVERIFY2(rowIsRight(r), qPrintable(QString::number(r)));
    QCOMPARE(orders->knownKeyCount(), Orders);
}

void TestOrderPages::sortKeepsTheCountAndTheRussianOrder_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("clicks");   // 1 ascending, 2 descending; negative: the last rows read first
    QTest::newRow("name") << int(OFio) << 1;
    QTest::newRow("name, descending") << int(OFio) << 2;
    QTest::newRow("address (equal but for case)") << int(OAddress) << 1;
    QTest::newRow("address, descending") << int(OAddress) << 2;
    QTest::newRow("phone (all equal)") << int(OPhone) << 1;
    QTest::newRow("phone, descending") << int(OPhone) << 2;
    QTest::newRow("date") << int(ODate) << 1;
    QTest::newRow("date, descending") << int(ODate) << 2;
    QTest::newRow("distributor's code") << int(ODistributor) << 1;
    QTest::newRow("distributor's code, descending") << int(ODistributor) << 2;
    QTest::newRow("number, descending") << int(OId) << 2;
    // The last rows read first (their keys backwards), the rest after.
    QTest::newRow("name, from the end") << int(OFio) << -1;
    QTest::newRow("phone, descending, from the end") << int(OPhone) << -2;
    QTest::newRow("date, from the end") << int(ODate) << -1;
}

void TestOrderPages::sortKeepsTheCountAndTheRussianOrder()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    const bool fromTheEnd = clicks < 0;
    clicks = std::abs(clicks);
    fill();
    QVERIFY(w->show());
    for (int i = 0; i < clicks; ++i)
        test::clickTitle(w->ehgOrders(), column);
    const bool descending = clicks == 2;
    QAbstractItemModel *model = w->ehgOrders()->model();
    QCOMPARE(model->rowCount(), Orders);
    QCOMPARE(w->aqOrders()->row(), 0);
    QCOMPARE(w->aqOrders()->knownKeyCount(), DataSet::FirstKeys);
    if (fromTheEnd) {
        w->ehgOrders()->scrollToBottom();
        QCoreApplication::processEvents();
        (void)model->index(Orders - 1, OId).data();
        QCOMPARE(w->aqOrders()->knownKeyCount(), DataSet::FirstKeys);
    }

    QSet<int> seen;
    for (int r = 0; r < Orders; ++r)
        seen.insert(model->index(r, OId).data().toInt());
    QCOMPARE(seen.size(), Orders);
    for (int r = 1; r < Orders; ++r) {
        const QModelIndex a = model->index(r - 1, column);
        const QModelIndex b = model->index(r, column);
        int order = 0;
        if (column == OFio || column == OAddress || column == OPhone)
            order = collation::compare(a.data().toString(), b.data().toString());
        else if (column == ODate)
            order = QString::compare(a.data(ValueRole).value<DateTime>().toIso(), b.data(ValueRole).value<DateTime>().toIso());
        else
            order = a.data(ValueRole).toInt() - b.data(ValueRole).toInt();
        QVERIFY2(descending ? order >= 0 : order <= 0, qPrintable(QString::number(r)));
        // Equal values by number, descending for a descending sort.
        if (order == 0) {
            const int idA = model->index(r - 1, OId).data().toInt();
            const int idB = model->index(r, OId).data().toInt();
            QVERIFY2(descending ? idA > idB : idA < idB, qPrintable(QString::number(r)));
        }
    }
    if (column == OFio && !descending) {
        QStringList names;
        // In the middle of each distributor's orders.
        for (int r = Orders / 12; r < Orders; r += Orders / 6)
            names << model->index(r, OFio).data().toString();
        QCOMPARE(names, (QStringList{QStringLiteral("абрамов"), QStringLiteral("Елкин"), QStringLiteral("ёлкин"),
                                     QStringLiteral("Жуков"), QStringLiteral("ЯКОВЛЕВ"), QStringLiteral("Adams")}));
    }
}

void TestOrderPages::postReadsOnlyItsOrder()
{
    fill();
    QVERIFY(w->show());
    DataSet *orders = w->aqOrders();
    QAbstractItemModel *model = w->ehgOrders()->model();
    test::clickCell(w->ehgOrders(), 5, OFio);
    const int row = orders->row();
    const int id = orders->asInteger(IdOrder);
    QStringList before;
    for (int r = 0; r < 20; ++r)
        before << model->index(r, OSumm).data().toString();

    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    auto *lines = w->ehgOrderLine()->model();
    QVERIFY(lines->setData(lines->index(0, LQuantity), id + 100));
    w->dbNav()->postButton()->click();
    QTRY_COMPARE(model->index(row, OQty).data().toString(), QString::number(id + 100));
    QTRY_VERIFY(!w->aqOrderLine()->isEditing());
    QTest::qWait(50);

    QCOMPARE(reset.size(), 0);
    QVERIFY(!changed.isEmpty());
    for (const QList<QVariant> &args : std::as_const(changed)) {
        QCOMPARE(args.at(0).toModelIndex().row(), row);
        QCOMPARE(args.at(1).toModelIndex().row(), row);
    }
    QCOMPARE(money(orders, row, Summ), rub(qint64(id + 100) * 250000));
    for (int r = 0; r < 20; ++r) {
        if (r != row)
            QCOMPARE(model->index(r, OSumm).data().toString(), before.at(r));
    }
    // The pages not shown were not read for it.
    QVERIFY(!orders->isRowLoaded(Orders - 1));
}

void TestOrderPages::reopeningShowsWhatChangedMeanwhile_data()
{
    QTest::addColumn<bool>("elsewhere");   // another program writes, else this one
    QTest::newRow("written by this program") << false;
    QTest::newRow("written by another program") << true;
}

void TestOrderPages::reopeningShowsWhatChangedMeanwhile()
{
    QFETCH(bool, elsewhere);
    fill();
    QVERIFY(w->show());
    test::clickTitle(w->ehgOrders(), OFio);
    QCOMPARE(w->ehgOrders()->model()->index(0, OFio).data().toString(), QStringLiteral("абрамов"));
    w->closeWindow();

    // "Adams", last in the Russian order, becomes "Аалто", first; one more
    // order of his.
    const int adams = m_distributors.at(2);
    if (elsewhere) {
        QCOMPARE(w->store.exec(QStringLiteral("UPDATE DISTRIBUTOR SET FIO = ? WHERE ID_DISTRIBUTOR = ?"),
                               {QStringLiteral("Аалто"), adams})
                     .error,
                 QString());
        QCOMPARE(w->store.exec(QStringLiteral("INSERT INTO \"ORDER\" (DATE, ID_DISTRIBUTOR) VALUES ('2030-03-01', ?)"),
                               {adams})
                     .error,
                 QString());
    } else {
        DataSet distributor(QStringLiteral("aqDistributor"));
        distributor.setSql({QStringLiteral("SELECT * FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = %1").arg(adams)});
        distributor.setUpdateTable(QStringLiteral("DISTRIBUTOR"), QStringLiteral("ID_DISTRIBUTOR"));
        distributor.open();
        distributor.edit();
        distributor.setValue(QStringLiteral("FIO"), QStringLiteral("Аалто"));
        distributor.post();
        DataSet order(QStringLiteral("aqOrder"));
        order.setSql({QStringLiteral("SELECT * FROM \"ORDER\" WHERE ID_ORDER = 0")});
        order.setUpdateTable(QStringLiteral("ORDER"), QStringLiteral("ID_ORDER"));
        order.open();
        order.append();
        order.setValue(QStringLiteral("DATE"), QVariant::fromValue(DateTime::fromDate(QDate(2030, 3, 1))));
        order.setValue(QStringLiteral("ID_DISTRIBUTOR"), adams);
        order.post();
    }

    QVERIFY(w->show());
    QAbstractItemModel *model = w->ehgOrders()->model();
    QCOMPARE(model->rowCount(), Orders + 1);
    // Still by name: his orders first now, by number, the new one last of them.
    const int his = w->storeValue(QStringLiteral("SELECT count(*) FROM \"ORDER\" WHERE ID_DISTRIBUTOR = %1").arg(adams))
                        .toInt();
    QCOMPARE(his, 118);
    for (int r = 0; r < his; ++r)
        QCOMPARE(model->index(r, OFio).data().toString(), QStringLiteral("Аалто"));
    QCOMPARE(model->index(his, OFio).data().toString(), QStringLiteral("абрамов"));
    QCOMPARE(model->index(his - 1, OId).data().toInt(), Orders + 1);
    // Scrolled to the end: every order once.
    QSet<int> seen;
    for (int r = 0; r < model->rowCount(); ++r)
        seen.insert(model->index(r, OId).data().toInt());
    QCOMPARE(seen.size(), Orders + 1);
}

TARVO_TEST_WIDGETS_MAIN(TestOrderPages)
#include "tst_orders_pages.moc"
