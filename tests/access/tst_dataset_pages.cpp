// A data set read as keyed pages: opening reads the keys alone, a row is read
// with its page when first asked for and kept, the page handler sees each
// page once, a keyed re-read touches its record only, and a page that cannot
// be read is told, not thrown.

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
        ds.setCalcFieldsHandler([&](DataSet &d) {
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

private:
    DataSetFixture m_fixture;
};

QTEST_MAIN(TestDataSetPages)
#include "tst_dataset_pages.moc"
