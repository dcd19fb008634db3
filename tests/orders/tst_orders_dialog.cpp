// The order header dialog: its layout and distributor list, what a showing
// sets from the values the orders window hands in, the OK rule, the lock
// date in the calendar and at showing, and what is read back.

#include "tests/common/TestMain.h"
#include "OrdersTest.h"

#include "data/Formats.h"
#include "orders/OrdersFields.h"
#include "ui/DateEdit.h"
#include "ui/LookupChoice.h"

#include <QLabel>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::fields::orders;
using test::child;

namespace {

// Expected dates are worked out from the day the test runs, so the lock-date cases give offsets
// from today rather than fixed dates.
QDate today()
{
    return QDate::currentDate();
}

} // namespace

// init gives each test function a fresh OrdersWorld and three distributors, and cleanup drops
// them. The dialog is not shown until a test shows it through showWith, or through showModal in
// closeBoxIsCancel.
class TestOrderDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void layout();
    void distributorList();
    void newOrder_data();
    void newOrder();
    void existingOrderEnablesOkAtOnce();
    void goneDistributorShowsNone();
    void okRules_data();
    void okRules();
    void calendarKeepsToTheLockDate_data();
    void calendarKeepsToTheLockDate();
    void closeBoxIsCancel();
    void listReadAtEveryShowing();

private:
    // Shows the dialog (not modally) filled as the orders window fills it.
    bool showWith(const QString &number, DateTime date, const QVariant &key, DateTime lock);
    TfmOrderEdit *dialog() const { return w->orderEdit.get(); }
    ui::DateEdit *date() const { return child<ui::DateEdit>(dialog(), "deOrderDate"); }
    ui::LookupChoice *choice() const { return child<ui::LookupChoice>(dialog(), "rlcDistributors"); }
    bool okEnabled() const { return child<ui::FlatButton>(dialog(), "rsbOk")->isEnabled(); }

    std::unique_ptr<test::OrdersWorld> w;
    // Keys handed out by the store in init. The tests build the expected list texts and keys from
    // them.
    int ivanov = 0, petrova = 0, alekseev = 0;
};

void TestOrderDialog::init()
{
    w = std::make_unique<test::OrdersWorld>();
    QVERIFY2(w->store.error().isEmpty(), qPrintable(w->store.error()));
    // The addresses carry CRLF breaks, one of them trailing, so distributorList can check that the
    // list flattens them. For example, "Москва\r\nул. Тверская, 1\r\n" is shown as "Москва ул.
    // Тверская, 1".
    ivanov = w->store.addDistributor(QStringLiteral("Иванов Иван"), QStringLiteral("Москва\r\nул. Тверская, 1\r\n"),
                                     QStringLiteral("(495)111-11-11"));
    petrova = w->store.addDistributor(QStringLiteral("Петрова Мария"), QStringLiteral("Тула\r\n"),
                                      QStringLiteral("<Нет телефона>"));
    alekseev = w->store.addDistributor(QStringLiteral("Алексеев Борис"), QStringLiteral("Тверь\r\n"),
                                       QStringLiteral("(4822)22-22-22"));
}

void TestOrderDialog::cleanup()
{
    // The world's destructor closes only the orders window, so a dialog a test left open is closed
    // here, before the world and its windows are released.
    if (dialog() && dialog()->isVisible())
        dialog()->close();
    w.reset();
}

// Every test passes all four values, because each showing takes its number, date, key and lock
// date from these setters. A new order is an empty number, a null date and key 0. The wait is for
// exposure, not activation, and the result goes to the caller's QVERIFY.
bool TestOrderDialog::showWith(const QString &number, DateTime orderDate, const QVariant &key, DateTime lock)
{
    dialog()->setOrderNumber(number);
    dialog()->setOrderDate(orderDate);
    dialog()->setDistributorKey(key);
    dialog()->setLockDate(lock);
    dialog()->show();
    return QTest::qWaitForWindowExposed(dialog());
}

void TestOrderDialog::layout()
{
    QVERIFY(showWith(QStringLiteral("17"), DateTime::fromDate(QDate(2030, 3, 1)), ivanov, DateTime()));
    QCOMPARE(dialog()->windowTitle(), QStringLiteral("Заказ"));
    QCOMPARE(dialog()->outerSize(), QSize(463, 224));
    // Each caption label must exist, carry its text and be bold. The name goes into the failure
    // message so a missing label is named.
    for (const auto &[name, text] : {std::pair("lbOrderNum", "Номер заказа"), std::pair("lbOrderDate", "Дата"),
                                     std::pair("lbDistributor", "Дистрибьютор")}) {
        auto *label = child<QLabel>(dialog(), name);
        QVERIFY2(label, name);
        QCOMPARE(label->text(), QString::fromUtf8(text));
        QVERIFY(label->font().bold());
    }
    auto *number = child<QLabel>(dialog(), "paOrderNum");
    QCOMPARE(number->text(), QStringLiteral("17"));
    QCOMPARE(number->size(), QSize(121, 21));
    QCOMPARE(date()->size(), QSize(121, 21));
    QCOMPARE(choice()->size(), QSize(409, 21));
    auto *ok = child<ui::FlatButton>(dialog(), "rsbOk");
    auto *cancel = child<ui::FlatButton>(dialog(), "RxSpeedButton2");
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QCOMPARE(ok->glyph(), ui::FlatButton::Glyph::Ok);
    QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
    QCOMPARE(cancel->glyph(), ui::FlatButton::Glyph::Cancel);
    QCOMPARE(ok->size(), QSize(113, 27));
    QCOMPARE(cancel->size(), QSize(113, 27));
    // The distributor choice comes before the date in the tab order.
    QCOMPARE(dialog()->firstControl(), static_cast<QWidget *>(choice()));
    // Widgets with Qt::NoFocus, such as labels, are skipped. This finds the next widget Tab
    // reaches after the distributor choice.
    QWidget *next = choice()->nextInFocusChain();
    while (next && next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    QCOMPARE(next, static_cast<QWidget *>(date()));
}

void TestOrderDialog::distributorList()
{
    QVERIFY(showWith(QString(), DateTime(), 0, DateTime()));
    QCOMPARE(choice()->maxVisibleItems(), 8);
    // The list is sorted by name, so index 1 is Алексеев, 2 is Иванов and 3 is Петрова. newOrder
    // relies on index 2 being Иванов.
    QStringList entries;
    for (int i = 0; i < choice()->count(); ++i)
        entries << choice()->itemText(i);
    // "<нет>" first, then by name: name, code, phone and address.
    QCOMPARE(entries, (QStringList{QStringLiteral("<нет>"),
                                   QStringLiteral("Алексеев Борис: %1: (4822)22-22-22: Тверь").arg(alekseev),
                                   QStringLiteral("Иванов Иван: %1: (495)111-11-11: Москва ул. Тверская, 1").arg(ivanov),
                                   QStringLiteral("Петрова Мария: %1: <Нет телефона>: Тула").arg(petrova)}));
    // The "<нет>" row, which stands for no distributor, is marked with a red background.
    QCOMPARE(choice()->itemData(0, Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    // Picking a row makes it the list's current row and sets the key.
    choice()->setCurrentIndex(3);
    // setCurrentIndex alone is a change made by code, so activated is emitted by hand. The dialog
    // then reacts as it would to a user's pick: it moves the list's current row and sets the key.
    Q_EMIT choice()->activated(3);
    QCOMPARE(choice()->key().toString(), QString::number(petrova));
    DataSet *list = child<DataSet>(dialog(), "aqDistributors");
    QCOMPARE(list->asInteger(IdDistributor), petrova);
    QVERIFY(okEnabled());
    choice()->setCurrentIndex(0);
    Q_EMIT choice()->activated(0);
    // Going back to "<нет>" clears the key to an invalid value, which disables OK again.
    QVERIFY(!choice()->key().isValid());
    QCOMPARE(choice()->currentText(), QStringLiteral("<нет>"));
    QVERIFY(!okEnabled());
}

void TestOrderDialog::newOrder_data()
{
    // The shown date is today, unless the lock date falls after today; then it is the lock date. A
    // lock 40 days back shows today. A lock 10 days ahead shows today + 10.
    QTest::addColumn<int>("lockFromToday");   // days; 0: no lock date
    QTest::addColumn<QDate>("shown");

    QTest::newRow("no lock date") << 0 << today();
    QTest::newRow("lock date passed") << -40 << today();
    QTest::newRow("today before the lock date") << 10 << today().addDays(10);
}

void TestOrderDialog::newOrder()
{
    QFETCH(int, lockFromToday);
    QFETCH(QDate, shown);
    const DateTime lock = lockFromToday == 0 ? DateTime() : DateTime::fromDate(today().addDays(lockFromToday));
    // A new order starts with no number, no distributor and OK disabled. Only the date is filled
    // in.
    QVERIFY(showWith(QString(), DateTime(), 0, lock));

    QCOMPARE(child<QLabel>(dialog(), "paOrderNum")->text(), QString());
    QCOMPARE(date()->text(), fmt::shortDate(DateTime::fromDate(shown)));
    QCOMPARE(choice()->currentText(), QStringLiteral("<нет>"));
    QVERIFY(!choice()->key().isValid());
    QVERIFY(!okEnabled());

    choice()->setCurrentIndex(2);
    Q_EMIT choice()->activated(2);
    QVERIFY(okEnabled());
    // accept closes the dialog, yet orderDate and distributorKey can still be read. The
    // distributor list is closed with it.
    dialog()->accept();
    QCOMPARE(dialog()->orderDate(), DateTime::fromDate(shown));
    QCOMPARE(dialog()->distributorKey().toString(), QString::number(ivanov));
    // The list is closed with the dialog.
    QVERIFY(!child<DataSet>(dialog(), "aqDistributors")->isActive());
}

void TestOrderDialog::existingOrderEnablesOkAtOnce()
{
    const DateTime orderDate = DateTime::fromDate(QDate(2030, 3, 10));
    // The lock date, 01.03.2030, is before the order's date, 10.03.2030, so the stored date is
    // shown as it is. A valid key and date enable OK with no input.
    QVERIFY(showWith(QStringLiteral("5"), orderDate, petrova, DateTime::fromDate(QDate(2030, 3, 1))));
    QCOMPARE(choice()->key().toString(), QString::number(petrova));
    QCOMPARE(choice()->currentText(), QStringLiteral("Петрова Мария: %1: <Нет телефона>: Тула").arg(petrova));
    QCOMPARE(date()->date(), std::optional<DateTime>(orderDate));
    QVERIFY(okEnabled());
}

void TestOrderDialog::goneDistributorShowsNone()
{
    // Key 999 matches no distributor. The choice falls back to "<нет>", the key reads back
    // invalid, and OK stays disabled.
    QVERIFY(showWith(QStringLiteral("5"), DateTime::fromDate(QDate(2030, 3, 10)), 999, DateTime()));
    QCOMPARE(choice()->currentText(), QStringLiteral("<нет>"));
    QVERIFY(!dialog()->distributorKey().isValid());
    QVERIFY(!okEnabled());
}

void TestOrderDialog::okRules_data()
{
    // OK needs both a chosen distributor and a real date. A cleared field, bare separators,
    // 30.12.1899 and an impossible day all count as no date.
    QTest::addColumn<QString>("typed");     // the date field's text
    QTest::addColumn<bool>("chosen");       // a distributor chosen
    QTest::addColumn<bool>("ok");

    QTest::newRow("date and distributor") << QStringLiteral("10.03.2030") << true << true;
    QTest::newRow("no distributor") << QStringLiteral("10.03.2030") << false << false;
    QTest::newRow("cleared date") << QString() << true << false;
    QTest::newRow("only separators") << QStringLiteral(" . . ") << true << false;
    QTest::newRow("the zero date") << QStringLiteral("30.12.1899") << true << false;
    // A text that is no date would be taken as today: it counts as none.
    QTest::newRow("no such day") << QStringLiteral("31.02.2030") << true << false;
}

void TestOrderDialog::okRules()
{
    QFETCH(QString, typed);
    QFETCH(bool, chosen);
    QFETCH(bool, ok);
    // An unchosen case passes key 0, which matches no row, so the choice shows "<нет>".
    QVERIFY(showWith(QStringLiteral("5"), DateTime::fromDate(QDate(2030, 3, 1)), chosen ? QVariant(ivanov) : QVariant(0),
                     DateTime()));
    date()->setText(typed);
    QCOMPARE(okEnabled(), ok);
}

void TestOrderDialog::calendarKeepsToTheLockDate_data()
{
    QTest::addColumn<QDate>("lock");       // invalid: no lock date
    QTest::addColumn<QDate>("picked");
    QTest::addColumn<bool>("taken");

    // The lock date itself may be picked and the day before it may not, so the bound is inclusive.
    // Without a lock date even 1990 is taken.
    QTest::newRow("a day before the lock date") << QDate(2030, 4, 1) << QDate(2030, 3, 31) << false;
    QTest::newRow("the lock date itself") << QDate(2030, 4, 1) << QDate(2030, 4, 1) << true;
    QTest::newRow("no lock date refuses nothing") << QDate() << QDate(1990, 1, 2) << true;
}

void TestOrderDialog::calendarKeepsToTheLockDate()
{
    QFETCH(QDate, lock);
    QFETCH(QDate, picked);
    QFETCH(bool, taken);
    const DateTime lockDate = lock.isValid() ? DateTime::fromDate(lock) : DateTime();
    // The start date, 20.05.2030, is after every lock date here, so it is shown at first and stays
    // when a pick is refused.
    const DateTime start = DateTime::fromDate(QDate(2030, 5, 20));
    QVERIFY(showWith(QStringLiteral("5"), start, ivanov, lockDate));

    // Only a calendar pick is held to the lock date. The typed text below is taken even when it is
    // before the lock, for example 31.03.2030 against a lock date of 01.04.2030.
    date()->pickDate(picked);
    QCOMPARE(date()->date(), std::optional<DateTime>(taken ? DateTime::fromDate(picked) : start));
    QVERIFY(okEnabled());

    // Typed, the same date is taken as it stands.
    date()->setText(fmt::shortDate(DateTime::fromDate(picked)));
    QCOMPARE(date()->date(), std::optional<DateTime>(DateTime::fromDate(picked)));
    QVERIFY(okEnabled());
    dialog()->accept();
    QCOMPARE(dialog()->orderDate(), DateTime::fromDate(picked));
}

void TestOrderDialog::closeBoxIsCancel()
{
    // The dialog is filled by hand here because showModal, not showWith, shows it.
    dialog()->setOrderNumber(QString());
    dialog()->setOrderDate(DateTime());
    dialog()->setDistributorKey(ivanov);
    dialog()->setLockDate(DateTime());
    int result = -1;
    // Closing through close() stands for the window's close box. It must end the modal run as
    // Rejected and close the distributor list as Cancel does.
    const test::ModalRun run = test::runWithModals(nullptr, {{"fmOrderEdit", [](QWidget *d) { d->close(); }}},
                                                   [&] { result = dialog()->showModal(); });
    QVERIFY(run.finished);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!child<DataSet>(dialog(), "aqDistributors")->isActive());
}

void TestOrderDialog::listReadAtEveryShowing()
{
    QVERIFY(showWith(QString(), DateTime(), 0, DateTime()));
    // Four entries are "<нет>" plus the three distributors from init. After a fifth distributor is
    // added and the dialog is shown again, the count is five and the new key can be selected,
    // which shows the list is read again at each showing.
    QCOMPARE(choice()->count(), 4);
    dialog()->close();
    const int added = w->store.addDistributor(QStringLiteral("Борисов Глеб"));
    QVERIFY(showWith(QString(), DateTime(), added, DateTime()));
    QCOMPARE(choice()->count(), 5);
    QCOMPARE(choice()->key().toString(), QString::number(added));
}

TARVO_TEST_WIDGETS_MAIN(TestOrderDialog)
#include "tst_orders_dialog.moc"
