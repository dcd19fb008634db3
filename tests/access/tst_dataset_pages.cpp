// A data set read as keyed pages: opening reads the keys alone (of a long
// list its first ones, the rest when needed; after a commit meanwhile the
// list is read anew and shows the store), a row is read with its page when
// first asked for and kept, the page handler sees each page once, a keyed
// re-read touches its record only, the sort reaches the key reader as a
// value, and a page that cannot be read is told, not thrown.

#include "tests/common/TestMain.h"
#include "data/DataSet.h"
#include "data/RowSource.h"
#include "tests/access/DataSetFixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tarvo;
using test::DataSetFixture;

namespace {

constexpr int Orders = 200;   // the fixture's two and 198 more: over three pages

// Orders 3 ... 200, dated one day apart backwards from 2026-12-31, so that the
// order by date is not the order by number.
const char MoreOrders[] =
    "INSERT INTO \"ORDER\" (DATE) WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
    "SELECT date('2026-12-31', '-' || i || ' days') FROM n";

// 600 more orders (801 ... 1400 once the first 200 are there): a list longer
// than the keys an open reads.
const char LongList[] =
    "INSERT INTO \"ORDER\" (DATE) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
    "SELECT date('2020-01-01', '+' || (i % 97) || ' days') FROM n";
constexpr int LongOrders = Orders + 600;

// The list as the store orders it, which the data set's keys must follow.
const char LongListSql[] = "SELECT * FROM \"ORDER\" ORDER BY DATE DESC, ID_ORDER";

// The statement as written, noting the order it was handed.
class NotingReader : public KeyReader
{
public:
    QList<qint64> keys(const RowSource &source, const Query &query, qsizetype limit) const override
    {
        sorts << query.sort;
        return KeyReader::keys(source, query, limit);
    }
    mutable QList<std::optional<Sort>> sorts;
};

QList<qint64> storedKeys(const QString &sql)
{
    QList<qint64> keys;
    for (const QVariantList &r : test::storeRows(sql))
        keys << r.first().toLongLong();
    return keys;
}

QList<qint64> keysOf(const DataSet &ds)
{
    return test::integerColumn<qint64>(ds, QStringLiteral("ID_ORDER"));
}

void openLongList(DataSet &ds, std::shared_ptr<const KeyReader> reader = {}, int backgroundFrom = 0)
{
    ds.setSql({QStringLiteral("SELECT * FROM \"ORDER\""), QStringLiteral("ORDER BY DATE DESC, ID_ORDER")});
    ds.setKeyField(QStringLiteral("ID_ORDER"));
    ds.setKeyedPages(std::move(reader));
    if (backgroundFrom > 0)
        ds.setBackgroundKeysFrom(backgroundFrom, 0);
    ds.open();
}

} // namespace

class TestDataSetPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(test::storeExec(QString::fromLatin1(MoreOrders)));
    }
    void cleanup() { m_fixture.tearDown(); }

    void openReadsTheKeysAndThePageShown()
    {
        DataSet ds(QStringLiteral("aqOrders"));
        ds.setSql({QStringLiteral("SELECT * FROM \"ORDER\""), QStringLiteral("ORDER BY DATE DESC")});
        ds.setKeyField(QStringLiteral("ID_ORDER"));
        ds.setFieldDefs({FieldDef::data(QStringLiteral("DATE"), FieldType::DateTime),
                         FieldDef::calculated(QStringLiteral("NEXT"), FieldType::Integer)});
        int calculated = 0;
        ds.setCalcFieldsHandler([&](RecordList &d) {
            ++calculated;
            d.setValue(QStringLiteral("NEXT"), d.asInteger(QStringLiteral("ID_ORDER")) + 1);
        });
        QList<QList<qint64>> pages;
        ds.setPageHandler([&](const QList<qint64> &keys) { pages << keys; });
        ds.setKeyedPages();
        ds.open();

        const QList<QVariantList> stored = test::storeRows(
            QStringLiteral("SELECT ID_ORDER, DATE FROM \"ORDER\" ORDER BY DATE DESC"));
        QCOMPARE(ds.rowCount(), Orders);
        QCOMPARE(int(stored.size()), Orders);
        // Only the page the cursor stands on was read.
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.first().size(), RowSource::PageSize);
        QCOMPARE(calculated, RowSource::PageSize);
        QVERIFY(ds.isRowLoaded(0));
        QVERIFY(!ds.isRowLoaded(RowSource::PageSize));
        // A key is known without its row.
        const int key = ds.fieldIndex(QStringLiteral("ID_ORDER"));
        QCOMPARE(ds.valueAt(150, key).toInt(), stored[150][0].toInt());
        QVERIFY(!ds.isRowLoaded(150));

        // The last rows and back: right values, each page read once.
        for (int r : {199, 150, 130, 0, 5, 199}) {
            QCOMPARE(ds.valueAt(r, key).toInt(), stored[r][0].toInt());
            QCOMPARE(ds.valueAt(r, ds.fieldIndex(QStringLiteral("DATE"))).value<DateTime>().toIso(),
                     stored[r][1].toString());
            QCOMPARE(ds.valueAt(r, ds.fieldIndex(QStringLiteral("NEXT"))).toInt(), stored[r][0].toInt() + 1);
        }
        QCOMPARE(pages.size(), 3);   // rows 0-63, 192-199, 128-191; 64-127 not asked for
        QVERIFY(!ds.isRowLoaded(100));
        QCOMPARE(calculated, 64 + 8 + 64);
        // A move reads its row's page too.
        ds.setRow(100);
        QCOMPARE(ds.asInteger(QStringLiteral("ID_ORDER")), stored[100][0].toInt());
        QCOMPARE(pages.size(), 4);
        // The key of a row found without reading pages.
        QCOMPARE(ds.findRow(QStringLiteral("ID_ORDER"), stored[70][0]), 70);
    }

    void keyedRereadTouchesItsRecordOnly()
    {
        DataSet ds(QStringLiteral("aqOrders"));
        ds.setSql({QStringLiteral("SELECT * FROM \"ORDER\"")});
        ds.setKeyField(QStringLiteral("ID_ORDER"));
        ds.setFieldDefs({FieldDef::data(QStringLiteral("DATE"), FieldType::DateTime)});
        ds.setKeyedPages();
        ds.open();
        ds.setRow(10);
        const int id = ds.asInteger(QStringLiteral("ID_ORDER"));
        QVERIFY(test::storeExec(QStringLiteral("UPDATE \"ORDER\" SET DATE = '2030-01-02' WHERE ID_ORDER = %1").arg(id)));
        QSignalSpy changed(&ds, &DataSet::rowChanged);
        QSignalSpy reset(&ds, &DataSet::reset);
        ds.refreshCurrentRecord();
        QCOMPARE(ds.asDateTime(QStringLiteral("DATE"))->toIso(), QStringLiteral("2030-01-02"));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toInt(), 10);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(ds.rowCount(), Orders);
        QVERIFY(!ds.isRowLoaded(150));
    }

    void failedPageIsToldNotThrown()
    {
        DataSet ds(QStringLiteral("aqOrders"));
        ds.setSql({QStringLiteral("SELECT * FROM \"ORDER\"")});
        ds.setKeyField(QStringLiteral("ID_ORDER"));
        ds.setKeyedPages();
        ds.open();
        QSignalSpy failed(&ds, &DataSet::readFailed);
        QVERIFY(test::storeExec(QStringLiteral("ALTER TABLE \"ORDER\" RENAME TO ORDER_GONE")));
        // As a view asks while it draws: no exception, an empty value, told afterwards.
        QVariant value;
        QVERIFY(test::errorOf([&] { value = ds.valueAt(150, ds.fieldIndex(QStringLiteral("DATE"))); }).isEmpty());
        QVERIFY(!value.isValid());
        QVERIFY(failed.wait(2000));
        QVERIFY(!failed.first().first().toString().isEmpty());
        // A move needs its row: it fails as any read does.
        QVERIFY(!test::errorOf([&] { ds.setRow(150); }).isEmpty());
    }

    void keyedDataSetIsNotEditedInPlace()
    {
        DataSet ds(QStringLiteral("aqOrders"));
        ds.setSql({QStringLiteral("SELECT * FROM \"ORDER\"")});
        ds.setKeyField(QStringLiteral("ID_ORDER"));
        ds.setKeyedPages();
        ds.open();
        QVERIFY(!test::errorOf([&] { ds.append(); }).isEmpty());
        QCOMPARE(ds.rowCount(), Orders);
    }

    void longListReadsItsKeysWhenAsked()
    {
        QVERIFY(test::storeExec(QString::fromLatin1(LongList)));
        const QList<qint64> stored = storedKeys(QString::fromLatin1(LongListSql));
        DataSet ds(QStringLiteral("aqOrders"));
        openLongList(ds);
        // The exact count, the first keys alone.
        QCOMPARE(ds.rowCount(), LongOrders);
        QCOMPARE(ds.knownKeyCount(), DataSet::FirstKeys);
        const int key = ds.fieldIndex(QStringLiteral("ID_ORDER"));
        QCOMPARE(ds.valueAt(DataSet::FirstKeys - 1, key).toLongLong(), stored[DataSet::FirstKeys - 1]);
        QCOMPARE(ds.knownKeyCount(), DataSet::FirstKeys);
        // A row just past them: a first part twice as long, not the whole.
        QCOMPARE(ds.valueAt(DataSet::FirstKeys + 10, key).toLongLong(), stored[DataSet::FirstKeys + 10]);
        QCOMPARE(ds.knownKeyCount(), 2 * DataSet::FirstKeys);
        QCOMPARE(keysOf(ds).mid(0, 2 * DataSet::FirstKeys), stored.mid(0, 2 * DataSet::FirstKeys));
        // A row past them: the whole list, in the store's order.
        QCOMPARE(ds.valueAt(LongOrders - 1, key).toLongLong(), stored.last());
        QCOMPARE(ds.knownKeyCount(), LongOrders);
        QCOMPARE(keysOf(ds), stored);
        ds.setRow(LongOrders - 1);
        QCOMPARE(qint64(ds.asInteger(QStringLiteral("ID_ORDER"))), stored.last());
    }

    void backgroundKeys_data()
    {
        QTest::addColumn<bool>("otherCommits");   // between the opening and the keys read in the background
        QTest::newRow("nobody commits: taken") << false;
        QTest::newRow("another program commits: the list renewed") << true;
    }

    // A long list reads the rest of its keys in the background once it is
    // opened: they are there without a row past the first keys being asked
    // for. Keys that may come from another state of the store than the first
    // ones are not trusted: the list is read anew and shows the store.
    void backgroundKeys()
    {
        QFETCH(bool, otherCommits);
        QVERIFY(test::storeExec(QString::fromLatin1(LongList)));
        DataSet ds(QStringLiteral("aqOrders"));
        openLongList(ds, {}, 100);
        QCOMPARE(ds.knownKeyCount(), DataSet::FirstKeys);
        if (otherCommits)
            QVERIFY(test::otherExec(QStringLiteral("INSERT INTO \"ORDER\" (DATE) VALUES ('2031-01-01')")));
        const int orders = otherCommits ? LongOrders + 1 : LongOrders;
        QTRY_COMPARE_WITH_TIMEOUT(ds.knownKeyCount(), orders, 10000);
        QCOMPARE(ds.rowCount(), orders);
        QCOMPARE(keysOf(ds), storedKeys(QString::fromLatin1(LongListSql)));
        QVERIFY(!ds.isStale());
    }

    // A row past the first keys asked for before the background reading is
    // done waits for it and reads them once.
    void rowPastTheFirstKeysWaitsForTheBackground()
    {
        QVERIFY(test::storeExec(QString::fromLatin1(LongList)));
        const QList<qint64> stored = storedKeys(QString::fromLatin1(LongListSql));
        DataSet ds(QStringLiteral("aqOrders"));
        openLongList(ds, {}, 100);
        ds.last();
        QCOMPARE(qint64(ds.asInteger(QStringLiteral("ID_ORDER"))), stored.last());
        QCOMPARE(ds.knownKeyCount(), LongOrders);
        QCOMPARE(keysOf(ds), stored);
    }

    void keySearchReadsEveryKey()
    {
        QVERIFY(test::storeExec(QString::fromLatin1(LongList)));
        const QList<qint64> stored = storedKeys(QString::fromLatin1(LongListSql));
        DataSet ds(QStringLiteral("aqOrders"));
        openLongList(ds);
        // One of the keys listed: found among them.
        QCOMPARE(ds.findRow(QStringLiteral("ID_ORDER"), stored[200]), 200);
        QCOMPARE(ds.knownKeyCount(), DataSet::FirstKeys);
        QVERIFY(ds.locate(QStringLiteral("ID_ORDER"), stored[700]));
        QCOMPARE(ds.row(), 700);
        QCOMPARE(ds.findRow(QStringLiteral("ID_ORDER"), stored[LongOrders - 1]), LongOrders - 1);
        QCOMPARE(ds.findRow(QStringLiteral("ID_ORDER"), 999999), -1);
    }

    // Once anything was committed since the first keys were read (by this
    // program, through any table, or by another), the rest of the keys
    // cannot continue that list: the list is read anew as soon as control
    // returns to the event loop, and then shows what the store holds. With
    // nothing written, the list is completed in place and nothing is read
    // again.
    void restOfTheKeysFollowsTheStore_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("nothing written") << QStringLiteral("none");
        QTest::newRow("an order posted here") << QStringLiteral("order");
        QTest::newRow("an order deleted here") << QStringLiteral("delete");
        QTest::newRow("a procedure here") << QStringLiteral("procedure");
        QTest::newRow("a line here, not in the list") << QStringLiteral("line");
        QTest::newRow("another program inserts and deletes") << QStringLiteral("elsewhere");
        QTest::newRow("another program changes a line") << QStringLiteral("elsewhere, line");
    }

    void restOfTheKeysFollowsTheStore()
    {
        QFETCH(QString, write);
        QVERIFY(test::storeExec(QString::fromLatin1(LongList)));
        const QList<qint64> stored = storedKeys(QString::fromLatin1(LongListSql));
        DataSet ds(QStringLiteral("aqOrders"));
        openLongList(ds, std::make_shared<const KeyReader>());
        QCOMPARE(ds.knownKeyCount(), DataSet::FirstKeys);
        const QList<qint64> firstKeys = stored.mid(0, DataSet::FirstKeys);

        if (write == QLatin1String("order") || write == QLatin1String("delete")) {
            // Through another data set: a new order dated first in the list,
            // or the last order of the list gone.
            DataSet editor(QStringLiteral("aqOrder"));
            editor.setSql({QStringLiteral("SELECT * FROM \"ORDER\" WHERE ID_ORDER = %1").arg(stored.last())});
            editor.setUpdateTable(QStringLiteral("ORDER"), QStringLiteral("ID_ORDER"));
            editor.open();
            if (write == QLatin1String("order")) {
                editor.append();
                editor.setValue(QStringLiteral("DATE"), QVariant::fromValue(DateTime::fromDate(QDate(2031, 1, 1))));
                editor.post();
            } else {
                editor.remove();
            }
        } else if (write == QLatin1String("procedure")) {
            test::addGoodThroughProcedure();
        } else if (write == QLatin1String("line")) {
            test::postFirstLineQuantity(7);
        } else if (write == QLatin1String("elsewhere")) {
            // An order that sorts first, two listed past the first keys gone.
            QVERIFY(test::otherExec(QStringLiteral("INSERT INTO \"ORDER\" (DATE) VALUES ('2031-01-01')")));
            QVERIFY(test::otherExec(QStringLiteral("DELETE FROM \"ORDER\" WHERE ID_ORDER IN (%1, %2)")
                                        .arg(stored[500]).arg(stored[600])));
        } else if (write == QLatin1String("elsewhere, line")) {
            QVERIFY(test::otherExec(QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = 9 WHERE ID_ORDER_LINE = 1")));
        }
        // Nothing read yet: the list still shows its first keys as read.
        QCOMPARE(keysOf(ds).mid(0, DataSet::FirstKeys), firstKeys);

        QCoreApplication::processEvents();
        const QList<qint64> now = storedKeys(QString::fromLatin1(LongListSql));
        QCOMPARE(ds.rowCount(), int(now.size()));
        QCOMPARE(keysOf(ds), now);
        QVERIFY(!ds.isStale());
        if (write == QLatin1String("none")) {
            // Completed in place: the rows read stay read.
            QVERIFY(ds.isRowLoaded(DataSet::FirstKeys + 1));
        }
    }

    // The order set by a field reaches the key reader as the field and the
    // direction; a text set afterwards brings its own order, which the
    // reader reads as written.
    void sortReachesTheKeyReaderAsAValue()
    {
        auto reader = std::make_shared<NotingReader>();
        DataSet ds(QStringLiteral("aqOrders"));
        openLongList(ds, reader);
        ds.setOrderBy(QStringLiteral("date"), true);
        ds.close();
        ds.open();
        ds.setSql({QStringLiteral("SELECT * FROM \"ORDER\""), QStringLiteral("ORDER BY ID_ORDER DESC")});
        ds.close();
        ds.open();
        using Sort = KeyReader::Sort;
        QCOMPARE(reader->sorts, (QList<std::optional<Sort>>{std::nullopt, Sort{QStringLiteral("DATE"), true},
                                                             std::nullopt}));
        QCOMPARE(keysOf(ds), storedKeys(QStringLiteral("SELECT ID_ORDER FROM \"ORDER\" ORDER BY ID_ORDER DESC")));
    }

    void renewKeepsTheCurrentRecord_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("among the first keys") << 10;
        QTest::newRow("past them") << DataSet::FirstKeys + 44;
    }

    // The current record stays current through a renewal, by its key, found
    // near where it stood: the keys of the whole list are not read for it.
    void renewKeepsTheCurrentRecord()
    {
        QFETCH(int, row);
        QVERIFY(test::storeExec(QString::fromLatin1(LongList)));
        const QList<qint64> stored = storedKeys(QString::fromLatin1(LongListSql));
        DataSet ds(QStringLiteral("aqOrders"));
        openLongList(ds, std::make_shared<const KeyReader>());
        ds.setRow(row);
        QVERIFY(!ds.renew());
        QVERIFY(test::otherExec(QStringLiteral("INSERT INTO \"ORDER\" (DATE) VALUES ('2031-01-01')")));
        QVERIFY(ds.isStale());
        QVERIFY(ds.renew());
        QCOMPARE(ds.row(), row + 1);
        QCOMPARE(ds.value(QStringLiteral("ID_ORDER")).toLongLong(), stored[row]);
        QCOMPARE(ds.rowCount(), LongOrders + 1);
        QVERIFY(ds.knownKeyCount() < ds.rowCount());
    }

private:
    DataSetFixture m_fixture;
};

TARVO_TEST_CORE_MAIN(TestDataSetPages)
#include "tst_dataset_pages.moc"
