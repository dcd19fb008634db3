// What the goods list and the distributors list do alike, one table row per
// list: Delete asks first and re-reads only after a delete, and a change the
// user cancels writes nothing and leaves the list as it was.

#include "tests/common/TestMain.h"
#include "DirectoriesTest.h"

#include "data/DataSet.h"

#include <QtTest>

#include <memory>

using namespace tarvo;
using tarvo::test::clickButton;

class TestBothLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void changeCancelledWritesNothing_data();
    void changeCancelledWritesNothing();

private:
    // Both lists filled (fillGoods, fillDistributors); the list asked for shown.
    bool showFilled(const QString &which);
    // Adds a record to the list's table behind the window's back.
    void addMeanwhile(const QString &which);
    // Edits what the dialog of the list holds, without confirming it.
    static void editDialog(const QString &which, QWidget *dialog);
    int storedCount(const QString &which, int id) const;

    std::unique_ptr<test::Workspace> m_world;
};

void TestBothLists::init()
{
    m_world = std::make_unique<test::Workspace>();
    QVERIFY2(m_world->ready(), qPrintable(m_world->store.error()));
}

void TestBothLists::cleanup()
{
    m_world.reset();
}

bool TestBothLists::showFilled(const QString &which)
{
    if (which == QLatin1String("goods"))
        test::fillGoods(m_world->store);
    else
        test::fillDistributors(m_world->store);
    return test::showWindow(m_world->list(which));
}

void TestBothLists::addMeanwhile(const QString &which)
{
    if (which == QLatin1String("goods"))
        m_world->store.addGood(QStringLiteral("Перец"), 9.0, true);
    else
        m_world->store.addDistributor(QStringLiteral("Борисов Борис"));
}

void TestBothLists::editDialog(const QString &which, QWidget *dialog)
{
    if (which == QLatin1String("goods"))
        test::fillGood(dialog, QStringLiteral("Другое"), QStringLiteral("1"), 1);
    else
        test::typeInto(dialog, "edFIO", QStringLiteral("Другой"));
}

int TestBothLists::storedCount(const QString &which, int id) const
{
    const QString sql = which == QLatin1String("goods")
                            ? QStringLiteral("SELECT count(*) FROM GOOD WHERE ID_GOOD = %1")
                            : QStringLiteral("SELECT count(*) FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = %1");
    return m_world->store.scalar(sql.arg(id)).toInt();
}

void TestBothLists::deleteAsksFirst_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("yes");
    // Rows in code order: the row holds the record one code up.
    const QString good = QStringLiteral("Вы действительно хотите удалить информацию об этом товаре? ");
    const QString distributor = QStringLiteral("Вы действительно хотите удалить информацию об этом дистрибьютере? ");
    QTest::newRow("goods, yes") << "goods" << 2 << 3 << 4 << good << true;
    QTest::newRow("goods, no") << "goods" << 2 << 3 << 4 << good << false;
    QTest::newRow("distributors, yes") << "distributors" << 1 << 2 << 3 << distributor << true;
    QTest::newRow("distributors, no") << "distributors" << 1 << 2 << 3 << distributor << false;
}

void TestBothLists::deleteAsksFirst()
{
    QFETCH(QString, which);
    QFETCH(int, row);
    QFETCH(int, id);
    QFETCH(int, rows);
    QFETCH(QString, question);
    QFETCH(bool, yes);
    QVERIFY(showFilled(which));
    DataSet *data = m_world->listData(which);
    data->setRow(row);
    QString asked;
    QWidget *list = m_world->list(which);
    const test::ModalRun run =
        test::runWithModals(list,
                            {{"askYesNo",
                              [&](QWidget *w) {
                                  asked = test::boxText(w);
                                  test::clickBox(w, yes ? QMessageBox::Yes : QMessageBox::No);
                              }}},
                            [&] { clickButton(list, "sbDelete"); });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(asked, question);
    QCOMPARE(storedCount(which, id), yes ? 0 : 1);
    // After a delete the list is read again and the cursor goes to the first row.
    QCOMPARE(data->rowCount(), yes ? rows - 1 : rows);
    QCOMPARE(data->row(), yes ? 0 : row);
}

void TestBothLists::changeCancelledWritesNothing_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("rows");
    QTest::newRow("goods") << "goods" << "fmGoodEdit" << 4;
    QTest::newRow("distributors") << "distributors" << "fmDistributorEdit" << 3;
}

void TestBothLists::changeCancelledWritesNothing()
{
    QFETCH(QString, which);
    QFETCH(QString, dialog);
    QFETCH(int, rows);
    QVERIFY(showFilled(which));
    DataSet *data = m_world->listData(which);
    data->setRow(2);
    const QString before = m_world->store.snapshot();
    addMeanwhile(which);
    const QString withAdded = m_world->store.snapshot();
    QVERIFY(before != withAdded);
    const test::ModalRun run = test::withDialog(m_world->list(which), qPrintable(dialog), "sbChange", [&](QWidget *w) {
        editDialog(which, w);
        clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(run.finished);
    QCOMPARE(m_world->store.snapshot(), withAdded);
    // Read again before the command, as the store changed: the record added
    // meanwhile shows, the cursor stays on its record.
    QCOMPARE(data->rowCount(), rows + 1);
    QCOMPARE(data->row(), 2);
}

TARVO_TEST_WIDGETS_MAIN(TestBothLists)
#include "tst_directories_both.moc"
