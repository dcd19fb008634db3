// The rows of a keyed list: the keys known and the rows read, kept by
// number, move together when a row is added or removed; the key column is
// searched by value; a longer first part of the keys continues the list.

#include "tests/common/TestMain.h"
#include "data/RowBuffer.h"

#include <QtTest>

using namespace tarvo;

namespace {

// Ten keyed rows (keys 101..110, key column 0) of which rows 2, 3 and 7
// were read: each row holds its key and a text naming it.
RowBuffer tenRowsThreeRead()
{
    RowBuffer rows;
    QList<qint64> keys;
    for (int i = 0; i < 10; ++i)
        keys << 101 + i;
    rows.setKeys(keys, 10, 0);
    for (int r : {2, 3, 7})
        rows.place(r, {QVariant(qint64(101 + r)), QStringLiteral("строка %1").arg(r)});
    return rows;
}

// What the buffer holds, row by row: the key and, for a row read, its text.
QStringList shown(const RowBuffer &rows)
{
    QStringList out;
    for (int r = 0; r < rows.size(); ++r)
        out << QString::number(rows.keyAt(r)) + (rows.isLoaded(r) ? QLatin1Char(' ') + rows.row(r).at(1).toString() : QString());
    return out;
}

} // namespace

class TestRowBuffer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsMoveWithTheirKeys_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a row read removed")
            << "remove 3"
            << QStringList{"101", "102", "103 строка 2", "105", "106", "107", "108 строка 7", "109", "110"};
        QTest::newRow("a row not read removed")
            << "remove 0"
            << QStringList{"102", "103 строка 2", "104 строка 3", "105", "106", "107", "108 строка 7", "109", "110"};
        QTest::newRow("a row added between those read")
            << "insert 3"
            << QStringList{"101", "102", "103 строка 2", "500 новая", "104 строка 3", "105", "106", "107",
                           "108 строка 7", "109", "110"};
        QTest::newRow("a row added at the end")
            << "insert 10"
            << QStringList{"101", "102", "103 строка 2", "104 строка 3", "105", "106", "107", "108 строка 7",
                           "109", "110", "500 новая"};
    }

    void rowsMoveWithTheirKeys()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, expected);
        RowBuffer rows = tenRowsThreeRead();
        const int at = change.section(QLatin1Char(' '), 1).toInt();
        if (change.startsWith(QLatin1String("remove")))
            rows.remove(at);
        else
            rows.insert(at, {QVariant(qint64(500)), QStringLiteral("новая")}, 500);
        QCOMPARE(shown(rows), expected);
        // Found by key where they now stand.
        QCOMPARE(rows.find(0, QVariant(qint64(108))), int(expected.indexOf(QStringLiteral("108 строка 7"))));
    }

    void keyColumnSearchedByValue_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("row");
        QTest::newRow("an integer") << QVariant(qint64(105)) << 4;
        QTest::newRow("an int") << QVariant(105) << 4;
        QTest::newRow("a whole real") << QVariant(105.0) << 4;
        QTest::newRow("a fraction") << QVariant(105.5) << -1;
        QTest::newRow("a text") << QVariant(QStringLiteral("105")) << -1;
        QTest::newRow("null") << QVariant() << -1;
        QTest::newRow("no such key") << QVariant(qint64(999)) << -1;
    }

    // The key column of a keyed buffer is searched in its keys, read or not.
    void keyColumnSearchedByValue()
    {
        QFETCH(QVariant, value);
        QFETCH(int, row);
        const RowBuffer rows = tenRowsThreeRead();
        QCOMPARE(rows.find(0, value), row);
    }

    // A longer first part continues the list; a whole one fills every place,
    // those the store no longer fills with the key 0.
    void longerFirstPartContinuesTheList()
    {
        RowBuffer rows;
        rows.setKeys({101, 102}, 6, 0);
        rows.extendKeys({101, 102, 103, 104}, false);
        QCOMPARE(rows.knownKeys(), 4);
        QVERIFY(!rows.hasAllKeys());
        rows.extendKeys({101, 102, 103, 104, 105}, true);
        QVERIFY(rows.hasAllKeys());
        QList<qint64> keys;
        for (int r = 0; r < rows.size(); ++r)
            keys << rows.keyAt(r);
        QCOMPARE(keys, (QList<qint64>{101, 102, 103, 104, 105, 0}));
    }

    // The last keys read before those between: known and searched where
    // they stand; once the first part reaches them they continue it.
    void tailKeysBeforeThoseBetween()
    {
        RowBuffer rows;
        rows.setKeys({101, 102}, 8, 0);
        rows.setTailKeys({107, 108});
        QVERIFY(rows.hasKeyAt(1));
        QVERIFY(!rows.hasKeyAt(2));
        QVERIFY(!rows.hasKeyAt(5));
        QVERIFY(rows.hasKeyAt(6));
        QCOMPARE(rows.keyAt(7), 108);
        QCOMPARE(rows.find(0, QVariant(qint64(107))), 6);
        QCOMPARE(rows.find(0, QVariant(qint64(104))), -1);
        QVERIFY(!rows.hasAllKeys());
        // A longer tail replaces the shorter one.
        rows.setTailKeys({105, 106, 107, 108});
        QCOMPARE(rows.keyAt(4), 105);
        QCOMPARE(rows.tailKeys(), 4);
        // The first part up to the tail: the list is whole.
        rows.extendKeys({101, 102, 103, 104}, false);
        QVERIFY(rows.hasAllKeys());
        QCOMPARE(rows.tailKeys(), 0);
        QList<qint64> keys;
        for (int r = 0; r < rows.size(); ++r)
            keys << rows.keyAt(r);
        QCOMPARE(keys, (QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108}));
    }
};

TARVO_TEST_CORE_MAIN(TestRowBuffer)
#include "tst_rowbuffer.moc"
