// The goods list and the good dialog: the dialog's check box and OK rules,
// Enter, add and change through the procedures, the cursor after a change, a
// delete the store refuses, and a refused save that brings the dialog back
// with what was typed. What both lists do alike is in
// tst_directories_both.cpp.

#include "tests/common/TestMain.h"
#include "DirectoriesTest.h"

#include "data/DataSet.h"
#include "directories/DirectoriesFields.h"
#include "ui/CurrencyEdit.h"
#include "ui/TriStateCheckBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::fields::directories;
using tarvo::test::child;
using tarvo::test::clickButton;

namespace {

// What the dialog showed and how "&OK" stood, noted inside a modal step.
struct Seen
{
    QString code;
    // True only when both the code value label and its caption label are visible. A new good hides
    // them and a change shows them.
    bool codeShown = false;
    QString name;
    // The text exactly as the edit shows it. An empty string here means the field is blank even
    // when value() returns zero.
    QString priceText;
    Money price;
    // The tax check box has three states; PartiallyChecked stands for "not yet decided".
    Qt::CheckState box = Qt::Unchecked;
    // Whether the OK button is enabled at the moment look was called. The tests below use it to
    // check the dialog's OK rules.
    bool okEnabled = false;
};

// Reads the dialog's controls by their object names. It is called at several moments inside one
// modal step, to compare the dialog before and after typing.
Seen look(QWidget *dialog)
{
    Seen s;
    s.code = child<QLabel>(dialog, "paCode")->text();
    s.codeShown = child<QLabel>(dialog, "paCode")->isVisible() && child<QLabel>(dialog, "lbCode")->isVisible();
    s.name = child<QLineEdit>(dialog, "edName")->text();
    s.priceText = child<ui::CurrencyEdit>(dialog, "cePrice")->editText();
    s.price = child<ui::CurrencyEdit>(dialog, "cePrice")->value();
    s.box = child<ui::TriStateCheckBox>(dialog, "cbNsP")->checkState();
    s.okEnabled = child<ui::FlatButton>(dialog, "rsbOk")->isEnabled();
    return s;
}

} // namespace

class TestGoods : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void newGoodStartsUndecided_data();
    void newGoodStartsUndecided();
    void okRules_data();
    void okRules();
    void addStoresTheGood_data();
    void addStoresTheGood();
    void typedZeroIsStoredAndComesBackEmpty();
    void changeStoresTheGood();
    void cursorAfterChange_data();
    void cursorAfterChange();
    void enterConfirmsOnlyWhileOkIsEnabled_data();
    void enterConfirmsOnlyWhileOkIsEnabled();
    void deleteOfAGoodInUse();
    void deleteOfAGoodGoneMeanwhile();
    void refusedSaveBringsTheDialogBack_data();
    void refusedSaveBringsTheDialogBack();
    void nameStopsAtItsColumnSize();

private:
    // The goods of fillGoods, shown.
    bool showFilled();
    DataSet *aqGoods() const { return m_world->listData(QStringLiteral("goods")); }
    ui::DataGrid *ehgGoods() const { return m_world->listGrid(QStringLiteral("goods")); }
    QWidget *list() const { return m_world->goods.get(); }
    // Counts rows in GOOD straight from the store and not from the list, so it shows what was
    // really saved.
    int goodCount() const { return m_world->store.scalar(QStringLiteral("SELECT count(*) FROM GOOD")).toInt(); }

    // Runs a list command whose only modal window is the good dialog.
    test::ModalRun withDialog(const char *button, const std::function<void(QWidget *)> &answer)
    {
        // Only the dialog named fmGoodEdit is answered, by answer. Any other modal window shows up
        // in the run's unexpected list.
        return test::withDialog(list(), "fmGoodEdit", button, answer);
    }

    std::unique_ptr<test::Workspace> m_world;
};

void TestGoods::init()
{
    m_world = std::make_unique<test::Workspace>();
    QVERIFY2(m_world->store.error().isEmpty(), qPrintable(m_world->store.error()));
}

void TestGoods::cleanup()
{
    m_world.reset();
}

bool TestGoods::showFilled()
{
    // fillGoods gives four goods, codes 1 to 4: 1 Сахар at 55, taxed; 2 Мука at 40.5, untaxed; 3
    // Чай at 120, taxed; 4 Кофе at 310.25, untaxed.
    test::fillGoods(m_world->store);
    return test::showWindow(list());
}

void TestGoods::newGoodStartsUndecided_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("keyboard") << true;
}

void TestGoods::newGoodStartsUndecided()
{
    QFETCH(bool, keyboard);
    QVERIFY(showFilled());
    // Leave the dialog filled as for a change: adding must empty it again.
    m_world->goodEdit->prepareChange(9, {QStringLiteral("Старое"), Money::fromUnits(7), true});

    Seen first;
    // Records, after each of four toggles, the box state together with whether OK was enabled.
    QList<std::pair<Qt::CheckState, bool>> cycle;
    const test::ModalRun script = withDialog("sbAdd", [&](QWidget *w) {
        first = look(w);
        test::typeOver(w, "edName", QStringLiteral("Соль"));
        test::typeOver(w, "cePrice", QStringLiteral("12"));
        auto *box = child<ui::TriStateCheckBox>(w, "cbNsP");
        // Starting from undecided, four toggles run checked, unchecked, undecided, checked. This
        // shows the box cycles through all three states.
        for (int i = 0; i < 4; ++i) {
            if (keyboard) {
                box->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(box, Qt::Key_Space);
            } else {
                test::clickTaxBox(w, 1);
            }
            cycle << std::pair(box->checkState(), look(w).okEnabled);
        }
        // RxSpeedButton2 closes the dialog without saving, which is why goodCount is still 4 at
        // the end.
        clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());

    // A new good opens with no code row, an undecided box and empty fields, despite the change
    // left prepared above.
    QVERIFY(!first.codeShown);
    QCOMPARE(first.box, Qt::PartiallyChecked);
    QCOMPARE(first.priceText, QString());
    QCOMPARE(first.name, QString());
    QVERIFY(!first.okEnabled);
    const QList<std::pair<Qt::CheckState, bool>> expected{
        {Qt::Checked, true}, {Qt::Unchecked, true}, {Qt::PartiallyChecked, false}, {Qt::Checked, true}};
    QCOMPARE(cycle, expected);
    QCOMPARE(goodCount(), 4);
}

void TestGoods::okRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("boxClicks");
    QTest::addColumn<bool>("ok");
    // Box clicks count from undecided: 1 gives checked, 2 unchecked and 3 undecided again. Checked
    // and unchecked both count as decided.
    QTest::newRow("everything given") << "Соль" << "12,5" << 1 << true;
    QTest::newRow("unchecked is decided") << "Соль" << "12" << 2 << true;
    QTest::newRow("no name") << "" << "12" << 1 << false;
    QTest::newRow("no price") << "Соль" << "" << 1 << false;
    // "\b" is a backspace, so the price is typed and then erased, leaving it as empty as never
    // typing it.
    QTest::newRow("price typed and erased") << "Соль" << "5\b" << 1 << false;
    // A typed 0 counts as a given price, unlike an empty field.
    QTest::newRow("a typed zero") << "Соль" << "0" << 2 << true;
    QTest::newRow("undecided") << "Соль" << "12" << 0 << false;
    QTest::newRow("back to undecided") << "Соль" << "12" << 3 << false;
}

void TestGoods::okRules()
{
    QFETCH(QString, name);
    QFETCH(QString, price);
    QFETCH(int, boxClicks);
    QFETCH(bool, ok);
    QVERIFY(showFilled());
    // Starts opposite to the expected value, so a modal step that never ran fails the comparison
    // instead of passing by default.
    bool enabled = !ok;
    const test::ModalRun script = withDialog("sbAdd", [&](QWidget *w) {
        test::fillGood(w, name, price, boxClicks);
        enabled = look(w).okEnabled;
        // Cancels in every row, so these cases leave the store untouched.
        clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(script.finished);
    QCOMPARE(enabled, ok);
}

void TestGoods::addStoresTheGood_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("boxClicks");
    // Prices are stored as raw integers in ten-thousandths, so 12.5 is stored as 125000.
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<int>("nsp");
    QTest::newRow("point") << "12.5" << 1 << qint64(125000) << 1;
    QTest::newRow("comma") << "12,5" << 2 << qint64(125000) << 0;
    // Typing stops after two decimals, so "12,345" holds as 12,34 and is stored as 123400.
    QTest::newRow("a third decimal is refused") << "12,345" << 1 << qint64(123400) << 1;
    // The letter is not taken, so "1a0" holds as 10 and is stored as 100000.
    QTest::newRow("letters are refused") << "1a0" << 1 << qint64(100000) << 1;
}

void TestGoods::addStoresTheGood()
{
    QFETCH(QString, price);
    QFETCH(int, boxClicks);
    QFETCH(qint64, stored);
    QFETCH(int, nsp);
    QVERIFY(showFilled());
    // Sorted by name: the new good belongs last, the cursor goes to the first row.
    test::clickTitle(ehgGoods(), 1);
    aqGoods()->setRow(2);

    const test::ModalRun script = withDialog("sbAdd", [&](QWidget *w) {
        test::fillGood(w, QStringLiteral("Ячмень"), price, boxClicks);
        clickButton(w, "rsbOk");
    });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());

    const auto row = m_world->store.query(QStringLiteral("SELECT PRICE, NsP FROM GOOD WHERE GOOD_NAME = 'Ячмень'"));
    QCOMPARE(row.rows, (QList<QVariantList>{{stored, nsp}}));
    // The second sql line is the order line, so the name sort survives the add's rereading.
    QCOMPARE(aqGoods()->sql().at(1), QStringLiteral("order by GOOD_NAME collate NOCASE"));
    QCOMPARE(aqGoods()->rowCount(), 5);
    // After an add, the cursor goes to row 0, here Кофе, the first good by name, and not to the
    // new row.
    QCOMPARE(aqGoods()->row(), 0);
    QCOMPARE(aqGoods()->asString(GoodName), QStringLiteral("Кофе"));
    QCOMPARE(test::columnValues(aqGoods(), GoodName).last().toString(), QStringLiteral("Ячмень"));
}

void TestGoods::typedZeroIsStoredAndComesBackEmpty()
{
    QVERIFY(showFilled());
    const test::ModalRun adding = withDialog("sbAdd", [&](QWidget *w) {
        test::fillGood(w, QStringLiteral("Вода"), QStringLiteral("0"), 2);
        clickButton(w, "rsbOk");
    });
    QVERIFY(adding.finished);
    // Price 0 and two box clicks, which give unchecked, are stored as {0, 0}.
    QCOMPARE(m_world->store.query(QStringLiteral("SELECT PRICE, NsP FROM GOOD WHERE GOOD_NAME = 'Вода'")).rows,
             (QList<QVariantList>{{0, 0}}));

    // Change on it: the zero shows as an empty field and keeps OK disabled.
    QVERIFY(aqGoods()->locate(GoodName, QStringLiteral("Вода")));
    Seen opened;
    bool okAfterTyping = false;
    const test::ModalRun changing = withDialog("sbChange", [&](QWidget *w) {
        opened = look(w);
        test::typeOver(w, "cePrice", QStringLiteral("3"));
        okAfterTyping = look(w).okEnabled;
        clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(changing.finished);
    // A stored zero opens as an empty field and an unchecked box, so OK is disabled until a price
    // is typed.
    QCOMPARE(opened.priceText, QString());
    QCOMPARE(opened.box, Qt::Unchecked);
    QVERIFY(!opened.okEnabled);
    QVERIFY(okAfterTyping);
}

void TestGoods::changeStoresTheGood()
{
    QVERIFY(showFilled());
    // Code order puts good 2 at row index 1.
    aqGoods()->setRow(1);   // 2 Мука 40.5, untaxed
    Seen opened;
    Seen openedTaxed;
    const test::ModalRun script = withDialog("sbChange", [&](QWidget *w) {
        opened = look(w);
        test::fillGood(w, QStringLiteral("Мука ржаная"), QStringLiteral("41,75"), 2);
        clickButton(w, "rsbOk");
    });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());
    QVERIFY(opened.codeShown);
    QCOMPARE(opened.code, QStringLiteral("2"));
    QCOMPARE(opened.name, QStringLiteral("Мука"));
    // 405000 in ten-thousandths is the stored 40.5.
    QCOMPARE(opened.price, Money::fromRaw(405000));
    QCOMPARE(opened.box, Qt::Unchecked);
    QVERIFY(opened.okEnabled);
    // Two clicks from unchecked: undecided, then checked.
    QCOMPARE(m_world->store.query(QStringLiteral("SELECT GOOD_NAME, PRICE, NsP FROM GOOD WHERE ID_GOOD = 2")).rows,
             (QList<QVariantList>{{QStringLiteral("Мука ржаная"), 417500, 1}}));
    // The list is read again and the cursor stays on good 2, which now shows its new name.
    QCOMPARE(aqGoods()->asString(GoodName), QStringLiteral("Мука ржаная"));

    // A taxed good opens checked, never undecided.
    aqGoods()->setRow(2);
    const test::ModalRun again = withDialog("sbChange", [&](QWidget *w) {
        openedTaxed = look(w);
        clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(again.finished);
    QCOMPARE(openedTaxed.box, Qt::Checked);
    // Row index 2 in code order is good 3, which is stored taxed.
    QCOMPARE(openedTaxed.code, QStringLiteral("3"));
}

void TestGoods::cursorAfterChange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("removedMeanwhile");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("expectedCode");
    // Sorted by name: 4 Кофе, 2 Мука, 1 Сахар, 3 Чай.
    QTest::newRow("keeps its place") << 1 << "Мука" << 0 << 1 << 2;
    // Мука at row 1 becomes Ячмень and sorts last. The cursor keeps row index 1, which now holds
    // code 1, Сахар.
    QTest::newRow("moves down") << 1 << "Ячмень" << 0 << 1 << 1;
    // Чай at row 3 becomes Абрикос and sorts first. Row index 3 then holds Сахар, code 1.
    QTest::newRow("moves up") << 3 << "Абрикос" << 0 << 3 << 1;
    // With goods 1 and 2 gone, only Кофе and Чай are left. Row index 3 no longer exists, and the
    // cursor lands on row 0, code 4.
    QTest::newRow("the list became shorter") << 3 << "Чай" << 2 << 0 << 4;
}

void TestGoods::cursorAfterChange()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(int, removedMeanwhile);
    QFETCH(int, expectedRow);
    QFETCH(int, expectedCode);
    QVERIFY(showFilled());
    test::clickTitle(ehgGoods(), 1);
    aqGoods()->setRow(row);
    const test::ModalRun script = withDialog("sbChange", [&](QWidget *w) {
        test::typeOver(w, "edName", name);
        // Goods 1 and 2 go while the dialog is open.
        for (int id = 1; id <= removedMeanwhile; ++id)
            m_world->store.call(QStringLiteral("Good_Delete"), {id});
        clickButton(w, "rsbOk");
    });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(aqGoods()->sql().at(1), QStringLiteral("order by GOOD_NAME collate NOCASE"));
    QCOMPARE(aqGoods()->row(), expectedRow);
    QCOMPARE(aqGoods()->asInteger(IdGood), expectedCode);
    // The grid's current index must follow the data set's row, not only the data set's cursor.
    QCOMPARE(ehgGoods()->currentIndex().row(), expectedRow);
}

void TestGoods::enterConfirmsOnlyWhileOkIsEnabled_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("withName");
    QTest::newRow("name, OK enabled") << "edName" << true;
    QTest::newRow("price, OK enabled") << "cePrice" << true;
    QTest::newRow("box, OK enabled") << "cbNsP" << true;
    QTest::newRow("name, OK disabled") << "edName" << false;
    QTest::newRow("price, OK disabled") << "cePrice" << false;
}

void TestGoods::enterConfirmsOnlyWhileOkIsEnabled()
{
    QFETCH(QString, field);
    QFETCH(bool, withName);
    QVERIFY(showFilled());
    bool openAfterEnter = false;
    const test::ModalRun script = withDialog("sbAdd", [&](QWidget *w) {
        // One click leaves the box checked and the price is 7, so OK depends only on whether a
        // name was given.
        test::fillGood(w, withName ? QStringLiteral("Соль") : QString(), QStringLiteral("7"), 1);
        auto *target = w->findChild<QWidget *>(field);
        target->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
        // A dialog still visible after Enter means the key did not confirm. In that case it is
        // cancelled, so the run can finish.
        openAfterEnter = w->isVisible();
        if (openAfterEnter)
            clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(script.finished);
    QCOMPARE(openAfterEnter, !withName);
    // Only an enabled OK lets Enter save a fifth good.
    QCOMPARE(goodCount(), withName ? 5 : 4);
}

void TestGoods::deleteOfAGoodInUse()
{
    QVERIFY(showFilled());
    const int distributor = m_world->store.addDistributor(QStringLiteral("Петров Пётр"));
    const int order = m_world->store.addOrder(QDate::currentDate(), distributor);
    // An order line on good 2 gives it dependent rows, so the store refuses to delete it.
    m_world->store.addLine(order, 2, 5);
    aqGoods()->setRow(1);   // good 2
    // Added after the list was read, so a fifth row proves the list is read again after the
    // refusal.
    m_world->store.addGood(QStringLiteral("Перец"), 9.0, true);

    QString message;
    const test::ModalRun script =
        test::runWithModals(list(),
                            {{"askYesNo", [](QWidget *w) { test::clickBox(w, QMessageBox::Yes); }},
                             {"showMessage",
                              [&](QWidget *w) {
                                  message = test::boxText(w);
                                  test::clickBox(w, QMessageBox::Ok);
                              }}},
                            [&] { clickButton(list(), "sbDelete"); });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(message, QStringLiteral("Нельзя удалить  запись т.к. есть подчиненные"));
    // Re-read all the same: the good added meanwhile shows, the good stays.
    QCOMPARE(aqGoods()->rowCount(), 5);
    QVERIFY(test::columnValues(aqGoods(), IdGood).contains(2));
    QCOMPARE(aqGoods()->row(), 0);
}

void TestGoods::deleteOfAGoodGoneMeanwhile()
{
    QVERIFY(showFilled());
    aqGoods()->setRow(2);   // good 3, gone from the store behind the window's back
    // An empty string from call means the store deleted good 3.
    QCOMPARE(m_world->store.call(QStringLiteral("Good_Delete"), {3}), QString());

    // The list is read again first: the good is gone, which is said
    // instead of asking to delete it.
    QString message;
    const test::ModalRun script =
        test::runWithModals(list(),
                            {{"showMessage",
                              [&](QWidget *w) {
                                  message = test::boxText(w);
                                  test::clickBox(w, QMessageBox::Ok);
                              }}},
                            [&] { clickButton(list(), "sbDelete"); });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(message, QStringLiteral("Товар удалён другим пользователем"));
    // Only goods 1, 2 and 4 are left after the rereading.
    QCOMPARE(aqGoods()->rowCount(), 3);
    QVERIFY(!test::columnValues(aqGoods(), IdGood).contains(3));
}

void TestGoods::refusedSaveBringsTheDialogBack_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("correct");
    QTest::newRow("add, then cancel") << false << false;
    QTest::newRow("add, then corrected") << false << true;
    QTest::newRow("change, then cancel") << true << false;
    QTest::newRow("change, then corrected") << true << true;
}

void TestGoods::refusedSaveBringsTheDialogBack()
{
    QFETCH(bool, change);
    QFETCH(bool, correct);
    QVERIFY(showFilled());
    aqGoods()->setRow(1);   // good 2, for the change
    // A snapshot of the whole store, so a cancelled run can be shown to have changed nothing at
    // all.
    const QString before = m_world->store.snapshot();

    QString error;
    Seen again;
    // The store takes no negative price.
    const test::ModalRun script =
        test::runWithModals(list(),
                            {{"fmGoodEdit",
                              [&](QWidget *w) {
                                  // Good 2 opens unchecked, so two clicks reach checked. A new
                                  // good opens undecided, so one click does. Either way the box
                                  // ends checked.
                                  test::fillGood(w, QStringLiteral("Ячмень"), QStringLiteral("-5"), change ? 2 : 1);
                                  clickButton(w, "rsbOk");
                              }},
                             {"showError",
                              [&](QWidget *w) {
                                  error = test::boxText(w);
                                  test::clickBox(w, QMessageBox::Ok);
                              }},
                             {"fmGoodEdit",
                              [&](QWidget *w) {
                                  again = look(w);
                                  if (correct) {
                                      test::typeOver(w, "cePrice", QStringLiteral("5"));
                                      clickButton(w, "rsbOk");
                                  } else {
                                      clickButton(w, "RxSpeedButton2");
                                  }
                              }}},
                            [&] { clickButton(list(), change ? "sbChange" : "sbAdd"); });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(error, QStringLiteral("Цена товара не может быть отрицательной"));
    QCOMPARE(again.name, QStringLiteral("Ячмень"));
    // What was typed comes back, including the refused negative price.
    QCOMPARE(again.price, -Money::fromUnits(5));
    QCOMPARE(again.box, Qt::Checked);
    QVERIFY(again.okEnabled);
    // The code row shows only when an existing good is changed.
    QCOMPARE(again.codeShown, change);
    if (!correct) {
        QCOMPARE(m_world->store.snapshot(), before);
        return;
    }
    const auto rows = m_world->store.query(QStringLiteral("SELECT ID_GOOD, PRICE, NsP FROM GOOD WHERE GOOD_NAME = 'Ячмень'")).rows;
    QCOMPARE(rows.size(), 1);
    // A change keeps code 2. An add takes code 5, after the four filled goods.
    QCOMPARE(rows.at(0).at(0).toInt(), change ? 2 : 5);
    // The corrected price 5 is stored as 50000.
    QCOMPARE(rows.at(0).at(1).toLongLong(), 50000);
    QCOMPARE(rows.at(0).at(2).toInt(), 1);
    QCOMPARE(goodCount(), change ? 4 : 5);
}

void TestGoods::nameStopsAtItsColumnSize()
{
    QVERIFY(showFilled());
    // Sixty copies of one character, ten more than the field takes.
    const QString typed = QString(60, QChar(0x0416));   // Ж
    QString held;
    const test::ModalRun script = withDialog("sbAdd", [&](QWidget *w) {
        test::fillGood(w, typed, QStringLiteral("1"), 1);
        held = look(w).name;
        clickButton(w, "rsbOk");
    });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());
    // Both the edit and the stored name hold only the first 50 characters. The new good takes code
    // 5.
    QCOMPARE(held, typed.left(50));
    QCOMPARE(m_world->store.scalar(QStringLiteral("SELECT GOOD_NAME FROM GOOD WHERE ID_GOOD = 5")).toString(),
             typed.left(50));
}

TARVO_TEST_WIDGETS_MAIN(TestGoods)
#include "tst_directories_goods.moc"
