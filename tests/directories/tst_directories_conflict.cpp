// Another program changes or deletes a distributor or good while its dialog
// is open: the save is refused before anything is written, the user is told
// what changed and chooses to write over it or to take the stored values
// (the dialog comes back with them and the rest of the input); a record
// deleted meanwhile is told and nothing is written. A delete of a record
// changed meanwhile asks again.

#include "tests/common/TestMain.h"
#include "DirectoriesTest.h"

#include "data/DataSet.h"
#include "ui/CurrencyEdit.h"

#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace tarvo;
using tarvo::test::child;
using tarvo::test::clickButton;

namespace {

// What differs between the two lists in these tests: the table, the field
// the user types into, the column the other program changes and the value
// it stores there.
struct Kind
{
    QString list;          // "goods" or "distributors"
    const char *dialog;
    const char *nameEdit;  // the field the user changes
    QString table;
    QString key;
    QString nameColumn;
    QString otherColumn;   // the column the other program changes
    QString otherValue;    // as stored
    QString otherShown;    // as the dialog's field holds it
    QString otherLabel;    // as the messages name it
    QString what;          // the record in the messages
};

Kind kindOf(const QString &list)
{
    if (list == QLatin1String("goods"))
        return {list, "fmGoodEdit", "edName", QStringLiteral("GOOD"), QStringLiteral("ID_GOOD"),
                QStringLiteral("GOOD_NAME"), QStringLiteral("PRICE"), QStringLiteral("990000"),
                QStringLiteral("990000"), QStringLiteral("«Цена»"), QStringLiteral("Товар")};
    return {list, "fmDistributorEdit", "edFIO", QStringLiteral("DISTRIBUTOR"), QStringLiteral("ID_DISTRIBUTOR"),
            QStringLiteral("FIO"), QStringLiteral("PHONE"), QStringLiteral("(495)999-99-99"),
            QStringLiteral("(495)999-99-99"), QStringLiteral("«Телефон»"), QStringLiteral("Дистрибьютор")};
}

// The other program's value as the dialog shows it.
QString otherField(QWidget *dialog, const Kind &kind)
{
    if (kind.list == QLatin1String("goods"))
        return QString::number(child<ui::CurrencyEdit>(dialog, "cePrice")->value().raw());
    return child<QLineEdit>(dialog, "edPhone")->text();
}

} // namespace

class TestDirectoriesConflict : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_world = std::make_unique<test::Workspace>();
        QVERIFY2(m_world->ready(), qPrintable(m_world->store.error()));
        test::fillGoods(m_world->store);
        test::fillDistributors(m_world->store);
    }
    void cleanup() { m_world.reset(); }

    void changedMeanwhile_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("answer");   // "over", "stored", or "deleted" by the other program
        for (const char *list : {"distributors", "goods"}) {
            for (const char *answer : {"over", "stored", "deleted"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(list, answer))) << list << answer;
        }
    }

    // The dialog open on record 2; the other program changes (or deletes)
    // it; the user renames it and confirms.
    void changedMeanwhile()
    {
        QFETCH(QString, list);
        QFETCH(QString, answer);
        const Kind kind = kindOf(list);
        StoreFixture &store = m_world->store;
        const auto stored = [&](const QString &column) {
            return store.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 2").arg(column, kind.table, kind.key));
        };
        const QVariant otherBefore = stored(kind.otherColumn);
        QVERIFY(test::showWindow(m_world->list(list)));
        QVERIFY(m_world->listData(list)->locate(kind.key, 2));

        test::SeenBox box;
        QString nameAgain;
        QString otherAgain;
        QList<test::ModalStep> steps{
            {QString::fromLatin1(kind.dialog),
             [&](QWidget *w) {
                 const QString change =
                     answer == QLatin1String("deleted")
                         ? QStringLiteral("DELETE FROM %1 WHERE %2 = 2").arg(kind.table, kind.key)
                         : QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %4 = 2")
                               .arg(kind.table, kind.otherColumn, kind.otherValue, kind.key);
                 const QString error = store.query(change).error;
                 if (!error.isEmpty())
                     box.text = error;
                 test::typeOver(w, kind.nameEdit, QStringLiteral("Новое имя"));
                 clickButton(w, "rsbOk");
             }},
            {answer == QLatin1String("deleted") ? QStringLiteral("showError") : QStringLiteral("askOverwrite"),
             [&](QWidget *w) {
                 box.name = w->objectName();
                 box.text = test::boxText(w);
                 if (answer == QLatin1String("deleted"))
                     test::clickBox(w, QMessageBox::Ok);
                 else
                     test::clickBox(w, answer == QLatin1String("over") ? QMessageBox::Yes : QMessageBox::No);
             }},
        };
        if (answer == QLatin1String("deleted")) {
            // The dialog comes back with the input; the user gives up.
            steps.append({QString::fromLatin1(kind.dialog), [&](QWidget *w) {
                              nameAgain = child<QLineEdit>(w, kind.nameEdit)->text();
                              clickButton(w, "RxSpeedButton2");
                          }});
        }
        if (answer == QLatin1String("stored")) {
            // The dialog comes back with the user's name and the stored value.
            steps.append({QString::fromLatin1(kind.dialog), [&](QWidget *w) {
                              nameAgain = child<QLineEdit>(w, kind.nameEdit)->text();
                              otherAgain = otherField(w, kind);
                              clickButton(w, "rsbOk");
                          }});
        }
        const test::ModalRun run = test::runWithModals(m_world->list(list), steps,
                                                       [&] { clickButton(m_world->list(list), "sbChange"); });
        QVERIFY(run.finished);
        QCOMPARE(run.unexpected, QStringList());

        if (answer == QLatin1String("deleted")) {
            QCOMPARE(box.text, kind.what + QStringLiteral(" удалён другим пользователем; ничего не записано."));
            QCOMPARE(nameAgain, QStringLiteral("Новое имя"));
            QCOMPARE(store.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 2").arg(kind.table, kind.key))
                         .toInt(),
                     0);
            QVERIFY(!m_world->listData(list)->locate(kind.key, 2));
            return;
        }
        // The box names what changed, with both values.
        QVERIFY2(box.text.startsWith(QStringLiteral("Запись изменена другим пользователем")), qPrintable(box.text));
        QVERIFY2(box.text.contains(kind.otherLabel), qPrintable(box.text));
        QCOMPARE(stored(kind.nameColumn).toString(), QStringLiteral("Новое имя"));
        if (answer == QLatin1String("over")) {
            QCOMPARE(stored(kind.otherColumn), otherBefore);
        } else {
            QCOMPARE(nameAgain, QStringLiteral("Новое имя"));
            QCOMPARE(otherAgain, kind.otherShown);
            QCOMPARE(stored(kind.otherColumn).toString(), kind.otherValue);
        }
    }

    void deleteOfAChangedRecordAsksAgain_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("deleteAnyway");
        for (const char *list : {"distributors", "goods"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, kept").arg(list))) << list << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, deleted").arg(list))) << list << true;
        }
    }

    void deleteOfAChangedRecordAsksAgain()
    {
        QFETCH(QString, list);
        QFETCH(bool, deleteAnyway);
        const Kind kind = kindOf(list);
        StoreFixture &store = m_world->store;
        QVERIFY(test::showWindow(m_world->list(list)));
        QVERIFY(m_world->listData(list)->locate(kind.key, 2));

        // Another program changes the record while the question to delete it
        // is open (a change before the command is read with the list first).
        QString changed;
        QString question;
        const test::ModalRun run = test::runWithModals(
            m_world->list(list),
            {{QStringLiteral("askYesNo"),
              [&](QWidget *w) {
                  changed = store.query(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %4 = 2")
                                            .arg(kind.table, kind.otherColumn, kind.otherValue, kind.key))
                                .error;
                  test::clickBox(w, QMessageBox::Yes);
              }},
             {QStringLiteral("askYesNo"),
              [&](QWidget *w) {
                  question = test::boxText(w);
                  test::clickBox(w, deleteAnyway ? QMessageBox::Yes : QMessageBox::No);
              }}},
            [&] { clickButton(m_world->list(list), "sbDelete"); });
        QVERIFY(run.finished);
        QCOMPARE(run.unexpected, QStringList());
        QCOMPARE(changed, QString());
        QVERIFY2(question.contains(kind.otherLabel) && question.endsWith(QStringLiteral("Всё равно удалить?")),
                 qPrintable(question));
        const int left =
            store.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = 2").arg(kind.table, kind.key)).toInt();
        QCOMPARE(left, deleteAnyway ? 0 : 1);
    }

private:
    std::unique_ptr<test::Workspace> m_world;
};

TARVO_TEST_WIDGETS_MAIN(TestDirectoriesConflict)
#include "tst_directories_conflict.moc"
