// Errors stop where Qt calls the program's code: at a guarded connection, in
// the lookup choice's pick and in a data-set model's cell text. The error box
// opens after the event, and the views and data stay in step.

#include "tests/common/TestMain.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FieldDef.h"
#include "data/Formats.h"
#include "data/Money.h"
#include "tests/access/DataSetFixture.h"
#include "tests/common/Modal.h"
#include "ui/DataGrid.h"
#include "ui/Guard.h"
#include "ui/LookupChoice.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace tarvo;

namespace {

// What the error box showed, recorded while it was up and closed at once.
struct Box
{
    int shown = 0;
    QString text;
};

inline void recordBox(Box *box, int timeoutMs = 5000)
{
    test::whenModal(
        [box](QWidget *w) {
            ++box->shown;
            if (auto *m = qobject_cast<QMessageBox *>(w))
                box->text = m->text();
            w->close();
        },
        nullptr, timeoutMs);
}

enum class Failure { None, Data, Standard, Other };

void fail(Failure failure)
{
    switch (failure) {
    case Failure::None:
        return;
    case Failure::Data:
        throw DataError(QStringLiteral("Запись заблокирована."));
    case Failure::Standard:
        throw std::runtime_error("Нет места на диске.");
    case Failure::Other:
        throw 42;
    }
}

} // namespace

// A sender with a signal of two arguments and a receiver whose member
// handler takes the first of them.
class Sender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void fired(int number, const QString &text);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    void take(int number)
    {
        got = number;
        fail(failure);
    }
    Failure failure = Failure::None;
    int got = -1;
};

class TestGuards : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture.setUp(); }
    void cleanup() { m_fixture.tearDown(); }

    void errorStopsAtTheConnection_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("none") << int(Failure::None) << QString();
        QTest::newRow("store's error") << int(Failure::Data) << QStringLiteral("Запись заблокирована.");
        QTest::newRow("standard error") << int(Failure::Standard) << QStringLiteral("Нет места на диске.");
        QTest::newRow("anything else") << int(Failure::Other) << QStringLiteral("Неизвестная ошибка.");
    }
    void errorStopsAtTheConnection()
    {
        QFETCH(int, failure);
        QFETCH(QString, boxText);
        Sender sender;
        Receiver receiver;
        receiver.failure = Failure(failure);
        ui::connectGuarded(&sender, &Sender::fired, &receiver, &Receiver::take);
        // Connected after the failing handler: the emission goes on to it.
        QString laterText;
        ui::connectGuarded(&sender, &Sender::fired, &receiver,
                           [&](int, const QString &text) { laterText = text; });
        Box box;
        recordBox(&box, failure == int(Failure::None) ? 300 : 5000);
        Q_EMIT sender.fired(7, QStringLiteral("семь"));
        QTest::qWait(failure == int(Failure::None) ? 400 : 0);

        QCOMPARE(receiver.got, 7);
        QCOMPARE(laterText, QStringLiteral("семь"));
        QCOMPARE(box.shown, failure == int(Failure::None) ? 0 : 1);
        QCOMPARE(box.text, boxText);
    }

    void connectionEndsWithItsContext()
    {
        Sender sender;
        int calls = 0;
        auto context = std::make_unique<QObject>();
        ui::connectGuarded(&sender, &Sender::fired, context.get(), [&] { ++calls; });
        Q_EMIT sender.fired(1, QString());
        context.reset();
        Q_EMIT sender.fired(2, QString());
        QCOMPARE(calls, 1);
    }

    void refusedPickKeepsTheChoice()
    {
        // The orders as a choice; an order's lines follow it, one of them
        // new with a quantity the store refuses. Moving to another order
        // posts that line first, and the store refuses it.
        DataSet orders(QStringLiteral("aqOrders"));
        orders.setSql({QStringLiteral("Select * from [ORDER] order by ID_ORDER")});
        DataSet lines(QStringLiteral("aqOrderLine"));
        lines.setSql({QStringLiteral("select * from ORDER_LINE where id_order=:Id_Order")});
        lines.setMaster(&orders);
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        ui::LookupChoice choice;
        choice.setListSource(&orders, QStringLiteral("ID_ORDER"), {QStringLiteral("ID_ORDER")});
        orders.open();
        lines.open();
        choice.setKey(1);
        QCOMPARE(choice.currentIndex(), 1);
        lines.append();
        lines.setValue(QStringLiteral("ID_GOOD"), 1);
        lines.setValue(QStringLiteral("QUANTITY"), -1);
        QSignalSpy changed(&choice, &ui::LookupChoice::changed);
        choice.show();
        QVERIFY(QTest::qWaitForWindowExposed(&choice));
        choice.setFocus();

        Box box;
        recordBox(&box);
        // The next entry, as the arrow key picks it.
        QTest::keyClick(&choice, Qt::Key_Down);
        const int shownDuringThePick = box.shown;
        QTRY_COMPARE_WITH_TIMEOUT(box.shown, 1, 5000);

        QCOMPARE(shownDuringThePick, 0);
        QCOMPARE(box.text, QStringLiteral("Количество не может быть отрицательным"));
        // The choice, the list and the line as before the pick.
        QCOMPARE(choice.currentIndex(), 1);
        QCOMPARE(choice.key().toString(), QStringLiteral("1"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(orders.asInteger(QStringLiteral("ID_ORDER")), 1);
        QVERIFY(lines.isEditing());
        QCOMPARE(lines.asInteger(QStringLiteral("QUANTITY")), -1);

        // Once the line is given up, the same pick goes through.
        lines.cancel();
        QTest::keyClick(&choice, Qt::Key_Down);
        QCOMPARE(choice.currentIndex(), 2);
        QCOMPARE(choice.key().toString(), QStringLiteral("2"));
        QCOMPARE(orders.asInteger(QStringLiteral("ID_ORDER")), 2);
        QCOMPARE(changed.count(), 1);
    }

    void figureBeyondItsFormatShowsUnformatted()
    {
        // A float in a money format: the second good's figure is beyond the
        // money range.
        DataSet goods(QStringLiteral("aqGoods"));
        goods.setSql({QStringLiteral("SELECT ID_GOOD, PRICE / 10000.0 * CASE ID_GOOD WHEN 2 THEN 1e30 ELSE 1 END "
                                     "AS FIGURE FROM GOOD ORDER BY ID_GOOD")});
        goods.setFieldDefs({FieldDef::data(QStringLiteral("FIGURE"), FieldType::Float, QStringLiteral("currency"))});
        goods.open();
        DataSetModel model(&goods);
        model.setFields({QStringLiteral("ID_GOOD"), QStringLiteral("FIGURE")});
        QSignalSpy failed(&model, &DataSetModel::failed);

        // Asked as a view asks while it draws: nothing is thrown, nothing is
        // told yet.
        QString text;
        try {
            text = model.data(model.index(1, 1), Qt::DisplayRole).toString();
        } catch (...) {
            QFAIL("data() let an exception out");
        }
        QCOMPARE(text, fmt::floatGeneral(2.5e31, QLocale()));
        QCOMPARE(failed.count(), 0);
        // The other figures keep their format.
        QCOMPARE(model.data(model.index(0, 1), Qt::DisplayRole).toString(),
                 fmt::currency(Money::fromRaw(1505000), QLocale()));

        // In a grid: the error box after the drawing, once.
        ui::DataGrid grid;
        grid.setModel(&model);
        Box box;
        recordBox(&box);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTRY_COMPARE_WITH_TIMEOUT(box.shown, 1, 5000);
        grid.viewport()->repaint();
        QCOMPARE(model.data(model.index(1, 1), Qt::DisplayRole).toString(), text);
        QTest::qWait(100);

        QCOMPARE(box.text, QStringLiteral("Сумма слишком велика."));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(goods.row(), 0);
    }

private:
    test::DataSetFixture m_fixture;
};

TARVO_TEST_WIDGETS_MAIN(TestGuards)
#include "tst_ui_guards.moc"
