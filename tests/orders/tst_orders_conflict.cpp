// Another program changes or deletes an order while its header dialog is
// open, or changes a line while the user edits it: nothing is written over
// that change unasked. The header: the user is told what changed and writes
// over it or takes the stored values; a deleted order is told. A delete of an
// order changed meanwhile asks again. A line: the post is refused, the
// typed value stays in the row and is written over the stored one when
// posted again; a changed line is not deleted until deleted again.

#include "tests/common/TestMain.h"
#include "OrdersTest.h"

#include "orders/OrdersFields.h"
#include "ui/DateEdit.h"
#include "ui/LookupChoice.h"

#include <QMessageBox>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::fields::orders;
using test::child;
using test::OrdersWorld;
using namespace tarvo::test::columns;

class TestOrdersConflict : public QObject, protected test::SmallOrders
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        w = std::make_unique<OrdersWorld>();
        QVERIFY2(w->ready(), qPrintable(w->store.error()));
        fill(w->store);
        QVERIFY(w->show());
        test::clickCell(w->ehgOrders(), w->orderRow(order1), OFio);
        QCOMPARE(w->aqOrders()->asInteger(IdOrder), order1);
    }
    void cleanup() { w.reset(); }

    void headerChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("answer");   // "over", "stored", or "deleted" by the other program
        QTest::newRow("written over") << "over";
        QTest::newRow("stored values taken") << "stored";
        QTest::newRow("deleted meanwhile") << "deleted";
    }

    // The other program moves order 1 to 20.03.2030 (or deletes it) while
    // the user gives it to Петрова.
    void headerChangedMeanwhile()
    {
        QFETCH(QString, answer);
        const bool deleted = answer == QLatin1String("deleted");
        test::SeenBox box;
        QString storeError;
        DateTime dateAgain;
        QVariant keyAgain;
        QList<test::ModalStep> steps{
            {QStringLiteral("fmOrderEdit"),
             [&](QWidget *d) {
                 storeError = w->store
                                  .query(deleted ? QStringLiteral("DELETE FROM \"ORDER\" WHERE ID_ORDER = %1").arg(order1)
                                                 : QStringLiteral("UPDATE \"ORDER\" SET DATE = '2030-03-20' "
                                                                  "WHERE ID_ORDER = %1")
                                                       .arg(order1))
                                  .error;
                 child<ui::LookupChoice>(d, "rlcDistributors")->setKey(QString::number(petrova));
                 test::clickButton(d, "rsbOk");
             }},
            {deleted ? QStringLiteral("showError") : QStringLiteral("askOverwrite"),
             [&](QWidget *b) {
                 box.name = b->objectName();
                 box.text = test::boxText(b);
                 test::clickBox(b, deleted ? QMessageBox::Ok
                                           : answer == QLatin1String("over") ? QMessageBox::Yes : QMessageBox::No);
             }},
        };
        if (answer != QLatin1String("over")) {
            steps.append({QStringLiteral("fmOrderEdit"), [&](QWidget *d) {
                              dateAgain = w->orderEdit->orderDate();
                              keyAgain = w->orderEdit->distributorKey();
                              test::clickButton(d, deleted ? "RxSpeedButton2" : "rsbOk");
                          }});
        }
        const test::ModalRun run = test::runWithModals(w->orders.get(), steps,
                                                       [&] { test::clickButton(w->orders.get(), "sbChangeOrder"); });
        QVERIFY(run.finished);
        QCOMPARE(run.unexpected, QStringList());
        QCOMPARE(storeError, QString());
        const auto stored = [&](const char *column) {
            return w->storeValue(QStringLiteral("SELECT %1 FROM \"ORDER\" WHERE ID_ORDER = %2")
                                     .arg(QLatin1String(column))
                                     .arg(order1));
        };
        // The user's choice is kept through the box in every case.
        if (answer != QLatin1String("over"))
            QCOMPARE(keyAgain.toInt(), petrova);
        if (deleted) {
            QCOMPARE(box.text, QStringLiteral("Заказ удалён другим пользователем; ничего не записано."));
            QCOMPARE(w->storedLines(order1), 0);
            QCOMPARE(w->orderRow(order1), -1);
            return;
        }
        QVERIFY2(box.text.contains(QStringLiteral("«Дата заказа»")) && box.text.contains(QStringLiteral("20.03.2030")),
                 qPrintable(box.text));
        QCOMPARE(stored("ID_DISTRIBUTOR").toInt(), petrova);
        if (answer == QLatin1String("over")) {
            QCOMPARE(stored("DATE").toString(), QStringLiteral("2030-03-10"));
        } else {
            QCOMPARE(dateAgain, DateTime::fromDate(QDate(2030, 3, 20)));
            QCOMPARE(stored("DATE").toString(), QStringLiteral("2030-03-20"));
        }
    }

    // Another program changes the order while the question to delete it is
    // open (a change before the command is read with the list first).
    void deleteOfAChangedOrderAsksAgain()
    {
        QString changed;
        QString question;
        const test::ModalRun run = test::runWithModals(
            w->orders.get(),
            {{QStringLiteral("askYesNo"),
              [&](QWidget *b) {
                  changed = w->store.query(QStringLiteral("UPDATE \"ORDER\" SET ID_DISTRIBUTOR = %1 WHERE ID_ORDER = %2")
                                               .arg(petrova)
                                               .arg(order1))
                                .error;
                  test::clickBox(b, QMessageBox::Yes);
              }},
             {QStringLiteral("askYesNo"),
              [&](QWidget *b) {
                  question = test::boxText(b);
                  test::clickBox(b, QMessageBox::No);
              }}},
            [&] { test::clickButton(w->orders.get(), "sbDeleteOrder"); });
        QVERIFY(run.finished);
        QCOMPARE(run.unexpected, QStringList());
        QCOMPARE(changed, QString());
        QVERIFY2(question.contains(QStringLiteral("«Код дистрибьютора»")), qPrintable(question));
        QVERIFY(w->orderRow(order1) >= 0);
        QCOMPARE(w->storedLines(order1), 2);
    }

    void lineChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("change");   // what the other program changes
        QTest::addColumn<QString>("then");     // what the user does after the refusal
        QTest::newRow("quantity; posts again: written over") << "quantity" << "post";
        QTest::newRow("quantity; cancels: the stored quantity") << "quantity" << "cancel";
        QTest::newRow("good; cancels: the stored good") << "good" << "cancel";
    }

    // The user types a quantity while the other program doubles it (or
    // puts another good on the line): the post is refused and names what
    // the other program saved, which stays; the typed quantity is kept.
    // Posting again writes it over; cancelling shows the stored line.
    void lineChangedMeanwhile()
    {
        QFETCH(QString, change);
        QFETCH(QString, then);
        const bool good = change == QLatin1String("good");
        auto *model = w->ehgOrderLine()->model();
        QVERIFY(model->setData(model->index(0, LQuantity), 7));
        const int idLine = w->aqOrderLine()->asInteger(IdOrderLine);
        const QString other = good ? QStringLiteral("UPDATE ORDER_LINE SET ID_GOOD = %2 WHERE ID_ORDER_LINE = %1")
                                         .arg(idLine)
                                         .arg(cream)
                                   : QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = QUANTITY * 2 "
                                                    "WHERE ID_ORDER_LINE = %1")
                                         .arg(idLine);
        QCOMPARE(w->store.query(other).error, QString());
        const auto stored = [&](const char *column) {
            return w->storeValue(QStringLiteral("SELECT %1 FROM ORDER_LINE WHERE ID_ORDER_LINE = %2")
                                     .arg(QLatin1String(column))
                                     .arg(idLine))
                .toInt();
        };
        const int storedQuantity = stored("QUANTITY");
        QString message;
        const test::ModalRun run = test::runWithModals(w->orders.get(), {{"showError", [&](QWidget *b) {
                                                                              message = test::boxText(b);
                                                                              test::clickBox(b, QMessageBox::Ok);
                                                                          }}},
                                                       [&] { w->dbNav()->postButton()->click(); });
        QVERIFY(run.finished);
        QVERIFY2(message.startsWith(QStringLiteral("Запись изменена другим пользователем")), qPrintable(message));
        // What the other program saved is named (a good by its name), what
        // it left alone is not.
        const QString named = good ? QStringLiteral("Товар — Крем.") : QStringLiteral("Количество — %1.").arg(storedQuantity);
        const QString notNamed = good ? QStringLiteral("Количество —") : QStringLiteral("Товар —");
        QVERIFY2(message.contains(named), qPrintable(message));
        QVERIFY2(!message.contains(notNamed), qPrintable(message));
        QCOMPARE(stored("QUANTITY"), storedQuantity);
        QCOMPARE(w->aqOrderLine()->state(), DataSet::State::Edit);
        QCOMPARE(w->aqOrderLine()->asInteger(Quantity), 7);

        if (then == QLatin1String("post")) {
            w->dbNav()->postButton()->click();
            QCOMPARE(stored("QUANTITY"), 7);
        } else {
            w->dbNav()->cancelButton()->click();
            QCOMPARE(stored("QUANTITY"), storedQuantity);
            QCOMPARE(w->aqOrderLine()->asInteger(Quantity), storedQuantity);
            QCOMPARE(w->aqOrderLine()->asInteger(IdGood), good ? cream : soapA);
        }
        QCOMPARE(w->aqOrderLine()->state(), DataSet::State::Browse);
    }

    // Ctrl+Delete on a line the other program changed: not deleted, shown as
    // stored; deleted when the user deletes it again.
    void deleteOfAChangedLineAsksAgain()
    {
        w->ehgOrderLine()->setFocus();
        const int idLine = w->aqOrderLine()->asInteger(IdOrderLine);
        QCOMPARE(w->store.query(QStringLiteral("UPDATE ORDER_LINE SET QUANTITY = 33 WHERE ID_ORDER_LINE = %1")
                                    .arg(idLine))
                     .error,
                 QString());
        const auto stored = [&] {
            return w->store.scalar(QStringLiteral("SELECT count(*) FROM ORDER_LINE WHERE ID_ORDER_LINE = %1").arg(idLine))
                .toInt();
        };
        QString message;
        const auto deleteLine = [&](bool refused) {
            QList<test::ModalStep> steps{
                {QStringLiteral("askOkCancel"), [](QWidget *b) { test::clickBox(b, QMessageBox::Ok); }}};
            if (refused) {
                steps.append({QStringLiteral("showError"), [&](QWidget *b) {
                                  message = test::boxText(b);
                                  test::clickBox(b, QMessageBox::Ok);
                              }});
            }
            return test::runWithModals(w->orders.get(), steps, [&] {
                QTest::keyClick(w->ehgOrderLine(), Qt::Key_Delete, Qt::ControlModifier);
                // The grid shows a refusal once the key is handled.
                if (refused)
                    (void)QTest::qWaitFor([&] { return !message.isEmpty(); }, 5000);
            });
        };
        const test::ModalRun first = deleteLine(true);
        QVERIFY(first.finished);
        QCOMPARE(first.unexpected, QStringList());
        QVERIFY2(message.startsWith(QStringLiteral("Запись изменена другим пользователем")), qPrintable(message));
        QCOMPARE(stored(), 1);
        QCOMPARE(w->aqOrderLine()->asInteger(IdOrderLine), idLine);
        QCOMPARE(w->aqOrderLine()->asInteger(Quantity), 33);

        const test::ModalRun second = deleteLine(false);
        QVERIFY(second.finished);
        QCOMPARE(second.unexpected, QStringList());
        QCOMPARE(stored(), 0);
    }

private:
    std::unique_ptr<OrdersWorld> w;
};

TARVO_TEST_WIDGETS_MAIN(TestOrdersConflict)
#include "tst_orders_conflict.moc"
