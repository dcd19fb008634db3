// The goods and distributors lists while another program writes the same
// store: renewed, a list shows what the store holds with the current record
// still current; a command on a record the other program deleted says so,
// shows the list as the store holds it and opens nothing.

#include "tests/common/TestMain.h"
#include "DirectoriesTest.h"

#include "ui/StoreFollower.h"

#include <QtTest>

using namespace tarvo;

namespace {

// Maps a data-row name to its table: "goods" gives GOOD, and any other name gives DISTRIBUTOR.
QString tableOf(const QString &which)
{
    return which == QLatin1String("goods") ? QStringLiteral("GOOD") : QStringLiteral("DISTRIBUTOR");
}

// Uses the same rule as tableOf for the key column: "goods" gives ID_GOOD, and anything else gives
// ID_DISTRIBUTOR.
QString keyOf(const QString &which)
{
    return which == QLatin1String("goods") ? QStringLiteral("ID_GOOD") : QStringLiteral("ID_DISTRIBUTOR");
}

// Collects the key column of every row in the data set's present order, as integers, so a whole
// list can be compared with a QList<int> in one step.
QList<int> codes(const DataSet *ds, const QString &key)
{
    QList<int> out;
    for (const QVariant &v : test::columnValues(ds, key))
        out << v.toInt();
    return out;
}

} // namespace

class TestDirectoriesFollow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // Each test function gets a fresh workspace. Both directories are filled, so either data
        // row finds its records: goods with codes 1 to 4 and distributors with codes 1 to 3.
        w = std::make_unique<test::Workspace>();
        // Stops the test with the store's own error text when the workspace could not open its
        // store.
        QVERIFY2(w->store.error().isEmpty(), qPrintable(w->store.error()));
        test::fillGoods(w->store);
        test::fillDistributors(w->store);
    }
    void cleanup() { w.reset(); }

    void renewalKeepsTheCurrentRecord_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("goods") << QStringLiteral("goods");
        QTest::newRow("distributors") << QStringLiteral("distributors");
    }

    void renewalKeepsTheCurrentRecord()
    {
        QFETCH(QString, which);
        SortableListForm *list = w->list(which);
        QVERIFY(test::showWindow(list));
        DataSet *ds = w->listData(which);
        ds->setRow(2);   // code 3
        // The other program deletes code 1 and renames code 3.
        const QString nameField = which == QLatin1String("goods") ? QStringLiteral("GOOD_NAME") : QStringLiteral("FIO");
        // The store is written directly and not through the list, so the open list still holds
        // code 1 and the old name until it is renewed.
        QCOMPARE(w->store.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 1").arg(tableOf(which), keyOf(which)), {}).error,
                 QString());
        QCOMPARE(w->store
                     .exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = 3").arg(tableOf(which), nameField, keyOf(which)),
                           {QStringLiteral("Юрьев")})
                     .error,
                 QString());
        // The follower is found as a child object of the list window. Without one, the test fails
        // here instead of dereferencing null below.
        auto *follower = list->findChild<ui::StoreFollower *>();
        QVERIFY(follower);
        // The checks follow at once, so the list must already be renewed when this call returns.
        follower->renewWhenIdle();
        // Code 1 is gone: the goods keep 2, 3 and 4, and the distributors keep 2 and 3.
        QCOMPARE(codes(ds, keyOf(which)), (which == QLatin1String("goods") ? QList<int>{2, 3, 4} : QList<int>{2, 3}));
        // The cursor stays on code 3 even though its row index dropped from 2 to 1.
        QCOMPARE(ds->asInteger(keyOf(which)), 3);
        // The current row's fields are read again, so the rename shows without moving the cursor.
        QCOMPARE(ds->asString(nameField), QStringLiteral("Юрьев"));
    }

    void commandOnADeletedRecord_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("text");
        const QString good = QStringLiteral("Товар удалён другим пользователем");
        const QString distributor = QStringLiteral("Дистрибьютор удалён другим пользователем");
        QTest::newRow("goods, change") << QStringLiteral("goods") << QStringLiteral("sbChange") << good;
        QTest::newRow("goods, double click") << QStringLiteral("goods") << QStringLiteral("double click") << good;
        QTest::newRow("goods, delete") << QStringLiteral("goods") << QStringLiteral("sbDelete") << good;
        QTest::newRow("distributors, change") << QStringLiteral("distributors") << QStringLiteral("sbChange")
                                              << distributor;
        QTest::newRow("distributors, delete") << QStringLiteral("distributors") << QStringLiteral("sbDelete")
                                              << distributor;
    }

    void commandOnADeletedRecord()
    {
        QFETCH(QString, which);
        QFETCH(QString, command);
        QFETCH(QString, text);
        SortableListForm *list = w->list(which);
        QVERIFY(test::showWindow(list));
        DataSet *ds = w->listData(which);
        // Right after showing, the cursor stands on the first row, code 1, which is the record
        // deleted next.
        QCOMPARE(ds->asInteger(keyOf(which)), 1);
        QCOMPARE(w->store.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = 1").arg(tableOf(which), keyOf(which)), {}).error,
                 QString());

        // The only modal window allowed is the "showMessage" box. An edit dialog or a delete
        // question would land in run.unexpected, so an empty list there proves that nothing else
        // opened.
        test::SeenBox seen;
        const test::ModalRun run =
            test::runWithModals(list, {{QStringLiteral("showMessage"), test::recordBox(&seen)}}, [&] {
                // Row 0, column 1 is the deleted record's cell. A double click there takes the
                // same path as the change command.
                if (command == QLatin1String("double click"))
                    test::doubleClickCell(w->listGrid(which), 0, 1);
                else
                    test::clickButton(list, command);
            });
        QVERIFY(run.finished);
        QCOMPARE(run.unexpected, QStringList());
        QCOMPARE(seen.text, text);
        // After the message, the list is read again and no longer holds code 1.
        QCOMPARE(codes(ds, keyOf(which)), (which == QLatin1String("goods") ? QList<int>{2, 3, 4} : QList<int>{2, 3}));
    }

private:
    // Created in init and destroyed in cleanup, so no store contents or window state carry over
    // from one data row to the next.
    std::unique_ptr<test::Workspace> w;
};

TARVO_TEST_WIDGETS_MAIN(TestDirectoriesFollow)
#include "tst_directories_follow.moc"
