// The distributors list and the distributor dialog: the phone filter, Enter,
// the OK rule, the address lines with their CR LF, the missing phone, the
// birthday check, the column sizes, a delete the store refuses and a refused
// save that brings the dialog back with what was typed. What both lists do
// alike is in tst_directories_both.cpp.

#include "tests/common/TestMain.h"
#include "DirectoriesTest.h"

#include "data/DataSet.h"
#include "data/StoredProc.h"
#include "directories/AddressBox.h"
#include "directories/DirectoriesFields.h"
#include "ui/DateEdit.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::fields::directories;
using tarvo::test::child;
using tarvo::test::clickButton;
using tarvo::test::typeKeys;

namespace {

// Snapshot of the distributor dialog that look() fills inside a modal callback, so a test can
// compare the fields after runWithModals has returned and the dialog is closed.
struct Seen
{
    QString code;
    // True only when both the paCode value and the lbCode caption are visible;
    // refusedSaveBringsTheDialogBack expects this to match whether the dialog was opened by
    // Change, so a dialog opened by Add should show false.
    bool codeShown = false;
    QString fio;
    QStringList address;
    // The box's plain text with '\n' between lines; enterConfirmsOnlyWhileOkIsEnabled splits it to
    // see whether Enter added an empty line, which lines() may not report.
    QString addressText;
    QString phone;
    QString birthday;
    bool okEnabled = false;
};

// Reads each field by object name through child<>; call it while the dialog is shown, because
// codeShown depends on isVisible.
Seen look(QWidget *dialog)
{
    Seen s;
    s.code = child<QLabel>(dialog, "paCode")->text();
    s.codeShown = child<QLabel>(dialog, "paCode")->isVisible() && child<QLabel>(dialog, "lbCode")->isVisible();
    s.fio = child<QLineEdit>(dialog, "edFIO")->text();
    s.address = child<AddressBox>(dialog, "mmAddress")->lines();
    s.addressText = child<AddressBox>(dialog, "mmAddress")->toPlainText();
    s.phone = child<QLineEdit>(dialog, "edPhone")->text();
    s.birthday = child<ui::DateEdit>(dialog, "deBirthday")->text();
    s.okEnabled = child<ui::FlatButton>(dialog, "rsbOk")->isEnabled();
    return s;
}

} // namespace

// Qt Test runs init before and cleanup after each test function, and once per row for functions
// with a _data partner, so every run starts with a new Workspace.
class TestDistributors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void addressLines_data();
    void addressLines();
    void phoneFilter_data();
    void phoneFilter();
    void phoneFilterActsOnlyOnTypingIntoThePhone();
    void okRule_data();
    void okRule();
    void enterConfirmsOnlyWhileOkIsEnabled_data();
    void enterConfirmsOnlyWhileOkIsEnabled();
    void addressRoundTrip();
    void missingPhone();
    void changeShowsTheRowAndKeepsTheCursor();
    void invalidBirthdayReportedOnLeaving();
    void editsStopAtTheirColumnSize();
    void deleteRefusedKeepsTheRow();
    void refusedSaveBringsTheDialogBack_data();
    void refusedSaveBringsTheDialogBack();

private:
    // The distributors of fillDistributors, shown.
    bool showFilled();
    // The data set behind the distributors list; tests use it to locate or set the current row
    // before a command and to read the row afterwards.
    DataSet *aqDistributors() const { return m_world->listData(QStringLiteral("distributors")); }
    QWidget *list() const { return m_world->distributors.get(); }
    // The column is pasted into the SQL unquoted, so callers can also pass an expression such as
    // length(FIO).
    QVariant stored(const QString &column, int id) const
    {
        return m_world->store.scalar(
            QStringLiteral("SELECT %1 FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = %2").arg(column).arg(id));
    }
    // Runs a list command whose only modal window is the distributor dialog.
    test::ModalRun withDialog(const char *button, const std::function<void(QWidget *)> &answer)
    {
        // Any modal window other than fmDistributorEdit ends up in the run's unexpected list,
        // which most tests require to be empty.
        return test::withDialog(list(), "fmDistributorEdit", button, answer);
    }

    // Owned here and reset in cleanup, which tears down the windows and the store built by init.
    std::unique_ptr<test::Workspace> m_world;
};

void TestDistributors::init()
{
    // No rows are filled here; tests that need the three distributors call showFilled.
    m_world = std::make_unique<test::Workspace>();
    QVERIFY2(m_world->store.error().isEmpty(), qPrintable(m_world->store.error()));
}

void TestDistributors::cleanup()
{
    m_world.reset();
}

// Returns false if the window did not show, which callers turn into a failure with QVERIFY.
bool TestDistributors::showFilled()
{
    test::fillDistributors(m_world->store);
    return test::showWindow(list());
}

// Each row gives the stored text, the lines split yields and the text join writes back; join ends
// every line with CR LF, so a last line without a break or bare line feeds come back in CR LF
// form.
void TestDistributors::addressLines_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("storedAgain");
    QTest::newRow("two lines") << "ул. Ленина, 1\r\nкв. 5\r\n" << QStringList{"ул. Ленина, 1", "кв. 5"}
                               << "ул. Ленина, 1\r\nкв. 5\r\n";
    QTest::newRow("last line without its break") << "Тула\r\nЛенина" << QStringList{"Тула", "Ленина"}
                                                 << "Тула\r\nЛенина\r\n";
    QTest::newRow("an empty line inside") << "а\r\n\r\nб\r\n" << QStringList{"а", "", "б"} << "а\r\n\r\nб\r\n";
    QTest::newRow("bare line feeds") << "а\nб\n" << QStringList{"а", "б"} << "а\r\nб\r\n";
    // A lone CR LF is one empty line, not zero lines; the box treats that case differently below.
    QTest::newRow("one empty line") << "\r\n" << QStringList{""} << "\r\n";
    QTest::newRow("nothing") << "" << QStringList{} << "";
}

void TestDistributors::addressLines()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, lines);
    QFETCH(QString, storedAgain);
    QCOMPARE(AddressBox::split(stored), lines);
    QCOMPARE(AddressBox::join(lines), storedAgain);
    // The box shows the lines and gives the same lines back.
    AddressBox box;
    box.setLines(lines);
    // A box given either no lines or the single empty line reports no lines, so the expected list
    // is empty in both cases even though split gives {""} for "\r\n".
    QCOMPARE(box.lines(), lines.isEmpty() || lines == QStringList{""} ? QStringList{} : lines);
}

// As the rows show, typing keeps digits, parentheses and hyphens and drops the plus sign, blanks,
// letters, dots, slashes, '*', '#' and CR, while a backspace still deletes: "1234\b5" ends as
// "1235".
void TestDistributors::phoneFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plus, blanks and letters") << "+7 (495) 123-45 67 доб" << "7(495)123-4567";
    QTest::newRow("backspace works") << "1234\b5" << "1235";
    QTest::newRow("latin letters and signs") << "8-800.abc/1*#" << "8-8001";
    QTest::newRow("enter among the dropped") << "12\r34" << "1234";
}

void TestDistributors::phoneFilter()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QVERIFY(showFilled());
    QString phone;
    bool stillOpen = false;
    // fillDistributor fills every field OK needs, so OK is enabled while the phone text is typed;
    // a CR reaching the phone field must still not close the dialog.
    const test::ModalRun run = withDialog("sbAdd", [&](QWidget *w) {
        // OK enabled: Enter in the phone field still confirms nothing.
        test::fillDistributor(w, QStringLiteral("Смирнов"), QStringLiteral("Тверь"), QStringLiteral("01.02.1990"), typed);
        phone = look(w).phone;
        // Read before the Cancel click below, which closes the dialog without saving.
        stillOpen = w->isVisible();
        clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(phone, kept);
    QVERIFY(stillOpen);
}

// The filter hooks only keys typed into edPhone while the dialog is shown; other fields, pasting,
// Tab, and the hidden dialog are not filtered.
void TestDistributors::phoneFilterActsOnlyOnTypingIntoThePhone()
{
    QVERIFY(showFilled());
    const QString typed = QStringLiteral("+7 (495) доб");
    Seen seen;
    QString focusAfterTab;
    QString afterPaste;
    const test::ModalRun run = withDialog("sbAdd", [&](QWidget *w) {
        // Other fields take every character.
        test::typeInto(w, "edFIO", typed);
        seen = look(w);
        // Tab leaves the phone field; Ctrl+V pastes unfiltered.
        auto *phone = child<QLineEdit>(w, "edPhone");
        phone->setFocus(Qt::OtherFocusReason);
        // Ctrl+V puts the clipboard text in as it is; afterPaste must equal the whole string,
        // letters included.
        QApplication::clipboard()->setText(QStringLiteral("+7 495 доб. 12"));
        QTest::keyClick(phone, Qt::Key_V, Qt::ControlModifier);
        afterPaste = phone->text();
        // Tab is not swallowed by the filter: focus must reach some other widget.
        QTest::keyClick(phone, Qt::Key_Tab);
        // Empty when no widget has focus; an unnamed focus widget would also give an empty name
        // and fail the test.
        focusAfterTab = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(run.finished);
    QCOMPARE(seen.fio, typed);
    QCOMPARE(afterPaste, QStringLiteral("+7 495 доб. 12"));
    QVERIFY(focusAfterTab != QLatin1String("edPhone"));
    QVERIFY(!focusAfterTab.isEmpty());

    // With the dialog hidden the hook lets everything through.
    auto *phone = child<QLineEdit>(m_world->distributorEdit.get(), "edPhone");
    phone->clear();
    typeKeys(phone, QStringLiteral("a+1"));
    QCOMPARE(phone->text(), QStringLiteral("a+1"));
}

// OK needs a name, an address and a complete, existing birthday; the phone may be empty, and
// 31.02.1990 or the partial 01.02 keep OK disabled.
void TestDistributors::okRule_data()
{
    QTest::addColumn<QString>("fio");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<bool>("ok");
    QTest::newRow("everything") << "Смирнов" << "Тверь" << "01.02.1990" << "123" << true;
    QTest::newRow("no phone needed") << "Смирнов" << "Тверь" << "01.02.1990" << "" << true;
    QTest::newRow("no name") << "" << "Тверь" << "01.02.1990" << "123" << false;
    QTest::newRow("no address") << "Смирнов" << "" << "01.02.1990" << "123" << false;
    QTest::newRow("no birthday") << "Смирнов" << "Тверь" << "" << "123" << false;
    QTest::newRow("a day that does not exist") << "Смирнов" << "Тверь" << "31.02.1990" << "" << false;
    QTest::newRow("an incomplete date") << "Смирнов" << "Тверь" << "01.02" << "" << false;
}

void TestDistributors::okRule()
{
    QFETCH(QString, fio);
    QFETCH(QString, address);
    QFETCH(QString, birthday);
    QFETCH(QString, phone);
    QFETCH(bool, ok);
    QVERIFY(showFilled());
    Seen first;
    Seen filled;
    const test::ModalRun run = withDialog("sbAdd", [&](QWidget *w) {
        // Taken before anything is typed: a new distributor starts with OK disabled.
        first = look(w);
        test::fillDistributor(w, fio, address, birthday, phone);
        filled = look(w);
        clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QVERIFY(!first.okEnabled);
    QCOMPARE(filled.okEnabled, ok);
}

// Enter confirms from the name, address and birthday fields while OK is enabled, never from the
// phone field; with OK disabled it confirms nothing and the address box takes it as a new line.
void TestDistributors::enterConfirmsOnlyWhileOkIsEnabled_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("birthday");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<QStringList>("addressAfter");
    QTest::newRow("name") << "edFIO" << "01.02.1990" << true << QStringList{"Тверь"};
    QTest::newRow("address") << "mmAddress" << "01.02.1990" << true << QStringList{"Тверь"};
    QTest::newRow("birthday") << "deBirthday" << "01.02.1990" << true << QStringList{"Тверь"};
    QTest::newRow("phone") << "edPhone" << "01.02.1990" << false << QStringList{"Тверь"};
    QTest::newRow("name, OK disabled") << "edFIO" << "" << false << QStringList{"Тверь"};
    // While OK is disabled Enter goes on to the address box: a new line.
    QTest::newRow("address, OK disabled") << "mmAddress" << "" << false << QStringList{"Тверь", ""};
}

void TestDistributors::enterConfirmsOnlyWhileOkIsEnabled()
{
    QFETCH(QString, field);
    QFETCH(QString, birthday);
    QFETCH(bool, confirms);
    QFETCH(QStringList, addressAfter);
    QVERIFY(showFilled());
    bool openAfterEnter = false;
    Seen after;
    const test::ModalRun run = withDialog("sbAdd", [&](QWidget *w) {
        test::fillDistributor(w, QStringLiteral("Смирнов"), QStringLiteral("Тверь"), birthday, QStringLiteral("123"));
        auto *target = w->findChild<QWidget *>(field);
        target->setFocus(Qt::OtherFocusReason);
        if (auto *box = qobject_cast<AddressBox *>(target))
            box->moveCursor(QTextCursor::End);
        QTest::keyClick(target, Qt::Key_Return);
        // Confirming closes the dialog, so visibility right after the key tells whether Enter
        // confirmed.
        openAfterEnter = w->isVisible();
        after = look(w);
        if (openAfterEnter)
            clickButton(w, "RxSpeedButton2");
    });
    QVERIFY(run.finished);
    QCOMPARE(openAfterEnter, !confirms);
    // fillDistributors stores three distributors, so a confirmed add makes four.
    QCOMPARE(m_world->store.scalar(QStringLiteral("SELECT count(*) FROM DISTRIBUTOR")).toInt(), confirms ? 4 : 3);
    QCOMPARE(after.phone, QStringLiteral("123"));
    QCOMPARE(after.addressText.split(QLatin1Char('\n')), addressAfter);
}

// A CR typed in the address box starts a new line; the store gets CR LF after every line, the last
// included, while the dialog shows the lines joined by '\n' with no trailing break. The new
// distributor gets id 4, after the three filled ones.
void TestDistributors::addressRoundTrip()
{
    QVERIFY(showFilled());
    const test::ModalRun adding = withDialog("sbAdd", [&](QWidget *w) {
        test::fillDistributor(w, QStringLiteral("Смирнов"), QStringLiteral("ул. Ленина, 1\rкв. 5"),
             QStringLiteral("01.02.1990"), QStringLiteral("123"));
        clickButton(w, "rsbOk");
    });
    QVERIFY(adding.finished);
    QCOMPARE(adding.unexpected, QStringList());
    QCOMPARE(stored(Address, 4).toString(), QStringLiteral("ул. Ленина, 1\r\nкв. 5\r\n"));

    QVERIFY(aqDistributors()->locate(IdDistributor, 4));
    Seen opened;
    const test::ModalRun changing = withDialog("sbChange", [&](QWidget *w) {
        opened = look(w);
        clickButton(w, "rsbOk");
    });
    QVERIFY(changing.finished);
    QCOMPARE(opened.addressText, QStringLiteral("ул. Ленина, 1\nкв. 5"));
    QCOMPARE(stored(Address, 4).toString(), QStringLiteral("ул. Ленина, 1\r\nкв. 5\r\n"));
    // The update procedure object stays on the list after the call, so its parameters can be read:
    // parameter 1 holds the address and parameter 4 the id.
    auto *update = child<StoredProc>(list(), "aspUpdate");
    QCOMPARE(update->procedureName(), QStringLiteral("Distributor_Update"));
    QCOMPARE(update->param(1).toString(), QStringLiteral("ул. Ленина, 1\r\nкв. 5\r\n"));
    QCOMPARE(update->param(4).toInt(), 4);
}

// An empty phone is written as the text "<Нет телефона>" through parameter 2 of both
// Distributor_Insert and Distributor_Update, while Change shows it as an empty field.
void TestDistributors::missingPhone()
{
    QVERIFY(showFilled());
    const test::ModalRun adding = withDialog("sbAdd", [&](QWidget *w) {
        test::fillDistributor(w, QStringLiteral("Смирнов"), QStringLiteral("Тверь"), QStringLiteral("01.02.1990"), QString());
        clickButton(w, "rsbOk");
    });
    QVERIFY(adding.finished);
    auto *insert = child<StoredProc>(list(), "aspInsert");
    QCOMPARE(insert->procedureName(), QStringLiteral("Distributor_Insert"));
    QCOMPARE(insert->param(2).toString(), QStringLiteral("<Нет телефона>"));
    QCOMPARE(stored(Phone, 4).toString(), QStringLiteral("<Нет телефона>"));
    // The list shows the text; Change shows an empty phone field.
    QVERIFY(aqDistributors()->locate(IdDistributor, 4));
    auto *grid = child<ui::DataGrid>(list(), "ehgDistributors");
    // modelColumn maps grid column 3 to its model column; the row is the data set's current row
    // after locate.
    QCOMPARE(grid->model()->index(aqDistributors()->row(), grid->modelColumn(3)).data().toString(),
             QStringLiteral("<Нет телефона>"));

    Seen opened;
    const test::ModalRun changing = withDialog("sbChange", [&](QWidget *w) {
        opened = look(w);
        clickButton(w, "rsbOk");
    });
    QVERIFY(changing.finished);
    QCOMPARE(opened.phone, QString());
    QCOMPARE(child<StoredProc>(list(), "aspUpdate")->param(2).toString(), QStringLiteral("<Нет телефона>"));
    QCOMPARE(stored(Phone, 4).toString(), QStringLiteral("<Нет телефона>"));
}

void TestDistributors::changeShowsTheRowAndKeepsTheCursor()
{
    QVERIFY(showFilled());
    // Clicking title 1 sorts by name, which puts Петров at row 1.
    test::clickTitle(child<ui::DataGrid>(list(), "ehgDistributors"), 1);   // Алексеев, Петров, Яковлев
    aqDistributors()->setRow(1);   // 1 Петров
    Seen opened;
    const test::ModalRun run = withDialog("sbChange", [&](QWidget *w) {
        opened = look(w);
        // Renamed to sort last.
        child<QLineEdit>(w, "edFIO")->clear();
        test::typeInto(w, "edFIO", QStringLiteral("Ященко"));
        // Ten backspaces clear the ten characters of the shown date before the new one is typed.
        test::typeInto(w, "deBirthday", QString(10, QChar(8)) + "16.01.1970");
        clickButton(w, "rsbOk");
    });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QVERIFY(opened.codeShown);
    QCOMPARE(opened.code, QStringLiteral("1"));
    QCOMPARE(opened.fio, QStringLiteral("Петров Пётр"));
    QCOMPARE(opened.address, (QStringList{"Москва", "ул. Тверская, 1"}));
    QCOMPARE(opened.phone, QStringLiteral("(495)111-11-11"));
    QCOMPARE(opened.birthday, QStringLiteral("15.01.1970"));
    QVERIFY(opened.okEnabled);

    QCOMPARE(stored(Fio, 1).toString(), QStringLiteral("Ященко"));
    // The store keeps the birthday as yyyy-MM-dd, while the dialog shows dd.MM.yyyy.
    QCOMPARE(stored(Birthday, 1).toString(), QStringLiteral("1970-01-16"));
    QCOMPARE(stored(Address, 1).toString(), QStringLiteral("Москва\r\nул. Тверская, 1\r\n"));
    // Still sorted by name; the record moved to the end, the row it left is current.
    QCOMPARE(aqDistributors()->sql().at(1), QStringLiteral("order by FIO collate NOCASE"));
    // The list keeps its sort and re-reads; Ященко sorts last, so row 1, still current, now holds
    // distributor 3.
    QCOMPARE(aqDistributors()->row(), 1);
    QCOMPARE(aqDistributors()->asInteger(IdDistributor), 3);
}

// A birthday that is no date is reported only when focus leaves the field; the error box is a
// separate modal, after which the dialog comes back with focus on the date field and OK disabled.
void TestDistributors::invalidBirthdayReportedOnLeaving()
{
    QVERIFY(showFilled());
    QString error;
    QString focusAfter;
    bool okAfter = true;
    const test::ModalRun run =
        test::runWithModals(list(),
                            {{"fmDistributorEdit",
                              [&](QWidget *w) {
                                  test::typeInto(w, "edFIO", QStringLiteral("Смирнов"));
                                  test::typeInto(w, "mmAddress", QStringLiteral("Тверь"));
                                  test::typeInto(w, "deBirthday", QStringLiteral("32.13.1990"));
                                  // The step does not close the dialog; the Tab raises showError,
                                  // which the next step answers.
                                  QTest::keyClick(child<QWidget>(w, "deBirthday"), Qt::Key_Tab);
                              }},
                             {"showError",
                              [&](QWidget *w) {
                                  error = test::boxText(w);
                                  test::clickBox(w, QMessageBox::Ok);
                              }},
                             // Once the box is gone the field has the focus back.
                             {"fmDistributorEdit",
                              [&](QWidget *w) {
                                  focusAfter = w->focusWidget() ? w->focusWidget()->objectName() : QString();
                                  okAfter = child<ui::FlatButton>(w, "rsbOk")->isEnabled();
                                  clickButton(w, "RxSpeedButton2");
                              }}},
                            [&] { clickButton(list(), "sbAdd"); });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(error, QStringLiteral("Неверная дата: «32.13.1990»"));
    QCOMPARE(focusAfter, QStringLiteral("deBirthday"));
    QVERIFY(!okAfter);
}

// FIO and PHONE stop at 50 characters; ADDRESS stops at 250 in its stored form. Two full lines
// store as 102 each (100 plus CR LF), so the third keeps 250 − 204 − 2 = 44 characters, leaving
// room for its own CR LF.
void TestDistributors::editsStopAtTheirColumnSize()
{
    QVERIFY(showFilled());
    const QString hundred(100, QChar(0x0416));   // Ж
    Seen seen;
    const test::ModalRun run = withDialog("sbAdd", [&](QWidget *w) {
        // Three lines of a hundred: the third stops where the stored form,
        // each line with its CR LF, reaches 250.
        test::fillDistributor(w, QString(60, QChar(0x0416)), hundred + "\r" + hundred + "\r" + hundred,
             QStringLiteral("01.02.1990"), QString(60, QLatin1Char('7')));
        seen = look(w);
        clickButton(w, "rsbOk");
    });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(seen.fio.size(), 50);
    QCOMPARE(seen.phone.size(), 50);
    QCOMPARE(seen.address.size(), 3);
    QCOMPARE(seen.address.at(2).size(), 250 - 2 * 102 - 2);
    QCOMPARE(stored(QStringLiteral("length(FIO)"), 4).toInt(), 50);
    QCOMPARE(stored(QStringLiteral("length(PHONE)"), 4).toInt(), 50);
    QCOMPARE(stored(QStringLiteral("length(ADDRESS)"), 4).toInt(), 250);

    // One long line: 248 characters and its CR LF.
    const test::ModalRun again = withDialog("sbAdd", [&](QWidget *w) {
        // The second added distributor gets id 5; 300 characters are cut to 248, which with CR LF
        // makes the 250 stored.
        test::fillDistributor(w, QStringLiteral("Смирнов"), QString(300, QLatin1Char('x')), QStringLiteral("01.02.1990"),
             QString());
        seen = look(w);
        clickButton(w, "rsbOk");
    });
    QVERIFY(again.finished);
    QCOMPARE(again.unexpected, QStringList());
    QCOMPARE(seen.address, QStringList{QString(248, QLatin1Char('x'))});
    QCOMPARE(stored(QStringLiteral("length(ADDRESS)"), 5).toInt(), 250);
}

void TestDistributors::deleteRefusedKeepsTheRow()
{
    QVERIFY(showFilled());
    // The order on distributor 2 is what makes the store refuse the delete; row 1 is that
    // distributor, as the end of the test checks.
    m_world->store.addOrder(QDate::currentDate(), 2);
    aqDistributors()->setRow(1);
    // Added after the list was read and before the command, so rowCount shows whether the command
    // read the list again.
    m_world->store.addDistributor(QStringLiteral("Борисов Борис"));
    QString error;
    const test::ModalRun run =
        test::runWithModals(list(),
                            {{"askYesNo", [](QWidget *w) { test::clickBox(w, QMessageBox::Yes); }},
                             {"showError",
                              [&](QWidget *w) {
                                  error = test::boxText(w);
                                  test::clickBox(w, QMessageBox::Ok);
                              }}},
                            [&] { clickButton(list(), "sbDelete"); });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QCOMPARE(error, QStringLiteral("Нельзя удалить дистрибьютора: у него есть заказы"));
    // Read again before the command, as the store changed: the distributor
    // added meanwhile shows; the row stays current.
    QCOMPARE(aqDistributors()->rowCount(), 4);
    QCOMPARE(aqDistributors()->row(), 1);
    QCOMPARE(aqDistributors()->asInteger(IdDistributor), 2);
}

// Two ways a save is refused: the store takes no name of blanks on Add, and on Change the record
// may have been deleted while the dialog was open.
void TestDistributors::refusedSaveBringsTheDialogBack_data()
{
    QTest::addColumn<bool>("change");
    QTest::addColumn<QString>("fio");
    QTest::addColumn<QString>("error");
    // The store takes no name of blanks; a changed distributor may be gone.
    QTest::newRow("add") << false << "   " << "Не указано ФИО дистрибьютора";
    QTest::newRow("change") << true << "Смирнов" << "Дистрибьютор удалён другим пользователем; ничего не записано.";
}

void TestDistributors::refusedSaveBringsTheDialogBack()
{
    QFETCH(bool, change);
    QFETCH(QString, fio);
    QFETCH(QString, error);
    QVERIFY(showFilled());
    // Row 2 is distributor 3, the one the change case deletes.
    aqDistributors()->setRow(2);
    QString shownError;
    Seen again;
    bool secondTry = false;
    // Every field is cleared first because Change opens with the stored values and typing would
    // add to them.
    const auto clearAndFill = [&](QWidget *w) {
        child<QLineEdit>(w, "edFIO")->clear();
        child<AddressBox>(w, "mmAddress")->clear();
        child<ui::DateEdit>(w, "deBirthday")->clear();
        child<QLineEdit>(w, "edPhone")->clear();
        test::fillDistributor(w, fio, QStringLiteral("Тверь\rЛенина, 2"), QStringLiteral("01.02.1990"), QStringLiteral("(4822)1"));
    };
    const test::ModalRun run = test::runWithModals(
        list(),
        {{"fmDistributorEdit",
          [&](QWidget *w) {
              clearAndFill(w);
              // Deleted while the dialog is open, before OK, so the save finds the record gone.
              if (change)
                  m_world->store.query(QStringLiteral("DELETE FROM DISTRIBUTOR WHERE ID_DISTRIBUTOR = 3"));
              clickButton(w, "rsbOk");
          }},
         {"showError",
          [&](QWidget *w) {
              shownError = test::boxText(w);
              test::clickBox(w, QMessageBox::Ok);
          }},
         {"fmDistributorEdit",
          [&](QWidget *w) {
              // The dialog comes back holding what was typed, not the stored values.
              again = look(w);
              secondTry = true;
              clickButton(w, "RxSpeedButton2");
          }}},
        [&] { clickButton(list(), change ? "sbChange" : "sbAdd"); });
    QVERIFY(run.finished);
    QCOMPARE(run.unexpected, QStringList());
    QVERIFY(secondTry);
    QCOMPARE(shownError, error);
    QCOMPARE(again.fio, fio);
    QCOMPARE(again.address, (QStringList{"Тверь", "Ленина, 2"}));
    QCOMPARE(again.birthday, QStringLiteral("01.02.1990"));
    QCOMPARE(again.phone, QStringLiteral("(4822)1"));
    QCOMPARE(again.codeShown, change);
    // A refused add leaves the three filled rows; in the change case distributor 3 is gone,
    // leaving two.
    QCOMPARE(m_world->store.scalar(QStringLiteral("SELECT count(*) FROM DISTRIBUTOR")).toInt(), change ? 2 : 3);
}

TARVO_TEST_WIDGETS_MAIN(TestDistributors)
#include "tst_directories_distributors.moc"
