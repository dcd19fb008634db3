/*
 * Tests the input fields: the currency edit, the calc edit with its calculator popup, the
 * tri-state check box, and the date edit with its calendar popup. Most tests are data-driven: a
 * `_data` function adds named rows, and the test of the same name reads each row with QFETCH.
 * Tests that involve focus put the field in a FocusWindow, so focus-in and focus-out run against a
 * real active window. The other tests drive a bare widget. initTestCase sets the default locale
 * once before every test, and the expected texts below are written for it.
 */
#include "tests/common/TestMain.h"
#include "data/Formats.h"
#include "ui/CalcEdit.h"
#include "ui/CalculatorPopup.h"
#include "ui/CalendarPopup.h"
#include "ui/CurrencyEdit.h"
#include "ui/DateEdit.h"
#include "ui/TriStateCheckBox.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace tarvo;
using namespace tarvo::ui;

namespace {

// Parses a literal written with a dot as the decimal separator, as every call here is, and takes
// the parsed Money out of the result.
Money money(const char *text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

// A shown, active window holding a field and a plain edit to move the focus to.
template<typename Field>
struct FocusWindow
{
    QWidget window;
    // The window is declared before the children, so it already exists when these initializers
    // pass it as parent. Both children belong to the window and go with it.
    Field *field = new Field(&window);
    QLineEdit *other = new QLineEdit(&window);

    // Call once per FocusWindow, after any setLocale. It returns false when the window never
    // becomes active, so callers wrap it in QVERIFY.
    bool open()
    {
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class TestFields : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The Russian locale gives the comma decimal separator and the day-first dotted dates that the
    // expected texts below rely on.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void currencyTyping_data();
    void currencyTyping();
    void currencyPasteIsChecked();
    void currencyProgramZeroIsEmptyAndReported();
    void currencyFocusRewritesSilently();
    void currencyTypedZeroCountsAsText();

    void calcDecimals_data();
    void calcDecimals();
    void calcValueAndSignal();
    void calculator_data();
    void calculator();
    void calculatorOkWritesRoundedResult();

    void triStateCycle_data();
    void triStateCycle();

    void dateText_data();
    void dateText();
    void dateSetAndSignal();
    void dateTypingFilter();
    void dateTypedDigitsFillTheMask_data();
    void dateTypedDigitsFillTheMask();
    void dateLeftInvalidIsReported();
    void dateLeftValidOrEmptyIsQuiet();
    void datePickRespectsMinimum();
    void dateCalendarPick();
};

// Each row gives the typed keys, the text left in the field, the number of keys refused, and the
// resulting value written with a dot. For example, in "dot after comma" with ru, the keys 1, comma
// and 2 are taken, the dot is a second separator and is refused, and 3 is taken. That leaves
// "1,23" with one refusal.
void TestFields::currencyTyping_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("value");

    const QString ru = QStringLiteral("ru_RU");
    const QString en = QStringLiteral("en_US");
    QTest::newRow("digits") << ru << "123" << "123" << 0 << "123";
    QTest::newRow("comma") << ru << "12,5" << "12,5" << 0 << "12.5";
    QTest::newRow("dot becomes comma") << ru << "12.5" << "12,5" << 0 << "12.5";
    QTest::newRow("two decimals") << ru << "12,34" << "12,34" << 0 << "12.34";
    QTest::newRow("third decimal") << ru << "12,345" << "12,34" << 1 << "12.34";
    QTest::newRow("second separator") << ru << "1,2,3" << "1,23" << 1 << "1.23";
    QTest::newRow("dot after comma") << ru << "1,2.3" << "1,23" << 1 << "1.23";
    QTest::newRow("letter") << ru << "1a2" << "12" << 1 << "12";
    QTest::newRow("blank") << ru << "1 2" << "12" << 1 << "12";
    QTest::newRow("leading minus") << ru << "-5,5" << "-5,5" << 0 << "-5.5";
    QTest::newRow("minus inside") << ru << "5-" << "5" << 1 << "5";
    QTest::newRow("second minus") << ru << "--5" << "-5" << 1 << "-5";
    QTest::newRow("plus") << ru << "+5" << "5" << 1 << "5";
    QTest::newRow("separator first") << ru << ",5" << ",5" << 0 << "0.5";
    QTest::newRow("minus alone") << ru << "-" << "-" << 0 << "0";
    QTest::newRow("en: dot") << en << "1.5" << "1.5" << 0 << "1.5";
    // In en_US the comma is refused, so "1,5" becomes "15".
    QTest::newRow("en: comma is the group separator") << en << "1,5" << "15" << 1 << "15";
}

void TestFields::currencyTyping()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, refused);
    QFETCH(QString, value);

    FocusWindow<CurrencyEdit> w;
    // The locale is set before open() so the field already uses it when the keys arrive.
    w.field->setLocale(QLocale(locale));
    QVERIFY(w.open());
    w.field->setFocus();
    QSignalSpy refusals(w.field, &NumberEdit::inputRefused);
    QSignalSpy changes(w.field, &CurrencyEdit::valueTextChanged);
    QTest::keyClicks(w.field, typed);
    QCOMPARE(w.field->text(), text);
    QCOMPARE(refusals.size(), refused);
    // Each accepted key emits exactly one valueTextChanged, and a refused key emits none. For
    // "third decimal", 6 keys with 1 refused give 5 changes.
    QCOMPARE(changes.size(), int(typed.size()) - refused);
    QCOMPARE(w.field->value(), Money::parse(value).value());
}

// A paste is checked like typing. A dot is turned into the comma, and text that does not form a
// number is refused whole.
void TestFields::currencyPasteIsChecked()
{
    FocusWindow<CurrencyEdit> w;
    QVERIFY(w.open());
    w.field->setFocus();
    QApplication::clipboard()->setText(QStringLiteral("12.5"));
    w.field->paste();
    QCOMPARE(w.field->text(), QStringLiteral("12,5"));
    // The field is cleared so the second paste is not judged against the "12,5" already there.
    w.field->clear();
    QApplication::clipboard()->setText(QStringLiteral("12 руб"));
    w.field->paste();
    QCOMPARE(w.field->text(), QString());
}

// Setting zero by program empties the text and still emits valueTextChanged once. isTextEmpty
// tells this apart from a typed "0".
void TestFields::currencyProgramZeroIsEmptyAndReported()
{
    CurrencyEdit field;
    field.setValue(money("7.25"));
    QSignalSpy changes(&field, &CurrencyEdit::valueTextChanged);
    field.setValue(Money());
    QCOMPARE(changes.size(), 1);
    QVERIFY(field.isTextEmpty());
    QCOMPARE(field.text(), QString());
    QCOMPARE(field.value(), Money());
    field.setValue(money("1234.5"));
    QCOMPARE(changes.size(), 2);
    QVERIFY(!field.isTextEmpty());
    // editText is the plain number without grouping or currency, unlike the unfocused display
    // checked in the next test.
    QCOMPARE(field.editText(), QStringLiteral("1234,5"));
    QCOMPARE(field.value(), money("1234.5"));
}

// Focus changes swap the display between the currency form and the plain edit text, and none of
// these swaps emit valueTextChanged.
void TestFields::currencyFocusRewritesSilently()
{
    FocusWindow<CurrencyEdit> w;
    QVERIFY(w.open());
    w.other->setFocus();
    w.field->setValue(money("1234.5"));
    const QString display = fmt::currency(money("1234.5"));
    // Either an ordinary space or a no-break space is accepted as the group separator, since the
    // locale's formatting may use either.
    QVERIFY(display.contains(QStringLiteral("1 234,50")) || display.contains(QStringLiteral("1\u00a0234,50")));
    // Without the focus the field shows the currency display.
    QCOMPARE(w.field->text(), display);
    QCOMPARE(w.field->editText(), QStringLiteral("1234,5"));

    QSignalSpy changes(w.field, &CurrencyEdit::valueTextChanged);
    w.field->setFocus(Qt::TabFocusReason);
    QVERIFY(w.field->hasFocus());
    QCOMPARE(w.field->text(), QStringLiteral("1234,5"));
    w.other->setFocus(Qt::TabFocusReason);
    QVERIFY(!w.field->hasFocus());
    QCOMPARE(w.field->text(), display);
    QCOMPARE(changes.size(), 0);

    // A typed "12,50" is rewritten as the plain number on the way out and in.
    w.field->setFocus(Qt::TabFocusReason);
    w.field->selectAll();
    QTest::keyClicks(w.field, QStringLiteral("12,50"));
    // The count after typing is kept so the final comparison proves that the focus changes
    // afterwards add none.
    const int typedChanges = int(changes.size());
    QVERIFY(typedChanges > 0);
    w.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.field->text(), fmt::currency(money("12.5")));
    // The typed "12,50" comes back as "12,5", the trailing zero dropped.
    QCOMPARE(w.field->editText(), QStringLiteral("12,5"));
    w.field->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w.field->text(), QStringLiteral("12,5"));
    QCOMPARE(changes.size(), typedChanges);
}

// A typed zero is real text, unlike a zero set by program. It only becomes empty text when the
// field loses focus.
void TestFields::currencyTypedZeroCountsAsText()
{
    FocusWindow<CurrencyEdit> w;
    QVERIFY(w.open());
    w.field->setValue(Money());
    QVERIFY(w.field->isTextEmpty());
    w.field->setFocus(Qt::TabFocusReason);
    QSignalSpy changes(w.field, &CurrencyEdit::valueTextChanged);
    QTest::keyClicks(w.field, QStringLiteral("0"));
    QCOMPARE(changes.size(), 1);
    QVERIFY(!w.field->isTextEmpty());
    // Leaving the field rewrites zero as empty text, without a change report.
    w.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(w.field->text(), QString());
    QCOMPARE(w.field->value(), Money());
}

// maxDecimals limits the digits after the separator. With 0, the comma itself is refused, so "1,5"
// gives "15".
void TestFields::calcDecimals_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refused");

    QTest::newRow("two of two") << 2 << "0,05" << "0,05" << 0;
    QTest::newRow("third refused") << 2 << "0,055" << "0,05" << 1;
    QTest::newRow("dot as separator") << 2 << "1.25" << "1,25" << 0;
    QTest::newRow("three allowed") << 3 << "0,055" << "0,055" << 0;
    QTest::newRow("no decimals") << 0 << "1,5" << "15" << 1;
    QTest::newRow("letters") << 2 << "x1" << "1" << 1;
}

void TestFields::calcDecimals()
{
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, refused);

    // A bare field with no window: keyClicks delivers the keys straight to the widget.
    CalcEdit field;
    field.setMaxDecimals(decimals);
    QSignalSpy refusals(&field, &NumberEdit::inputRefused);
    QTest::keyClicks(&field, typed);
    QCOMPARE(field.text(), text);
    QCOMPARE(refusals.size(), refused);
}

// Every setValue emits valueChanged, including the one to zero. Typing "3,5" then adds one change
// per key, so the count goes from 2 to 5.
void TestFields::calcValueAndSignal()
{
    CalcEdit field;
    QCOMPARE(field.value(), Money());
    QSignalSpy changes(&field, &CalcEdit::valueChanged);
    field.setValue(money("0.05"));
    QCOMPARE(field.text(), QStringLiteral("0,05"));
    QCOMPARE(field.value(), money("0.05"));
    QCOMPARE(changes.size(), 1);
    field.setValue(Money());
    QCOMPARE(field.text(), QString());
    QCOMPARE(changes.size(), 2);
    QTest::keyClicks(&field, QStringLiteral("3,5"));
    QCOMPARE(changes.size(), 5);
    QCOMPARE(field.value(), money("3.5"));
}

// Keys are separated by blanks and pressed one by one. "=" evaluates, "C" clears and "<" deletes
// the last digit. Operators chain left to right with no precedence: 2 + 3 = 5, then * 4 gives 20.
// In "typed number replaces start", the 4,5 typed replaces the start value 12, so 4.5 * 2 gives 9.
// The three range rows start at 922337203685477, and the operation in each row ends in the error
// text.
void TestFields::calculator_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    QTest::newRow("add") << "12" << "+ 3 =" << "15";
    QTest::newRow("typed number replaces start") << "12" << "4 , 5 * 2 =" << "9";
    QTest::newRow("chain left to right") << "0" << "2 + 3 * 4 =" << "20";
    QTest::newRow("divide rounds to four places") << "0" << "1 / 3 =" << "0,3333";
    // 2 / 3 = 0.666…, shown with four places as 0,6667.
    QTest::newRow("two thirds half to even") << "0" << "2 / 3 =" << "0,6667";
    // The second operator replaces the first, so the sum is 10 - 4 = 6.
    QTest::newRow("operator twice keeps the last") << "10" << "+ - 4 =" << "6";
    QTest::newRow("division by zero") << "5" << "/ 0 =" << "Ошибка";
    QTest::newRow("key after error starts afresh") << "5" << "/ 0 = 7" << "7";
    QTest::newRow("product beyond the range") << "922337203685477" << "* 1 0 =" << "Ошибка";
    QTest::newRow("sum beyond the range") << "922337203685477" << "+ 1 =" << "Ошибка";
    QTest::newRow("quotient beyond the range") << "922337203685477" << "/ 0 , 5 =" << "Ошибка";
    QTest::newRow("clear") << "5" << "+ 3 C" << "0";
    QTest::newRow("backspace") << "0" << "1 2 3 <" << "12";
    QTest::newRow("negative result") << "2" << "- 5 =" << "-3";
}

void TestFields::calculator()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, display);

    CalculatorPopup popup;
    // The start value is parsed with a dot, the same way as money().
    popup.setValue(Money::parse(start).value());
    for (const QString &key : keys.split(QLatin1Char(' ')))
        popup.press(key);
    QCOMPARE(popup.displayText(), display);
}

// The popup opens on the field's value. Its unrounded result 0,3333 is written to the field with
// two places, as "0,33", and valueChanged fires once. An error result, or Escape, leaves the field
// and the count as they were.
void TestFields::calculatorOkWritesRoundedResult()
{
    FocusWindow<CalcEdit> w;
    QVERIFY(w.open());
    w.field->setValue(money("1"));
    w.field->setFocus();
    w.field->showCalculator();
    // The test keeps this pointer across the later showCalculator calls and presses the same
    // popup's keys.
    CalculatorPopup *popup = w.field->calculator();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->value(), money("1"));
    QSignalSpy changes(w.field, &CalcEdit::valueChanged);
    // Typed on the popup's keyboard: 1 / 3, then Enter for OK.
    QTest::keyClicks(popup, QStringLiteral("/3"));
    QTest::keyClick(popup, Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    QCOMPARE(w.field->text(), QStringLiteral("0,33"));
    QCOMPARE(changes.size(), 1);

    // An error result writes nothing; Escape leaves the field as it is.
    w.field->showCalculator();
    // press also accepts "OK", the popup's own confirm key.
    for (const char *key : {"/", "0", "OK"})
        popup->press(QString::fromLatin1(key));
    QCOMPARE(w.field->text(), QStringLiteral("0,33"));
    w.field->showCalculator();
    QTest::keyClicks(popup, QStringLiteral("+9"));
    QTest::keyClick(popup, Qt::Key_Escape);
    QVERIFY(!popup->isVisible());
    QCOMPARE(w.field->text(), QStringLiteral("0,33"));
    QCOMPARE(changes.size(), 1);
}

// Both the mouse and the space bar cycle unchecked → partially checked → checked → unchecked. That
// gives six rows, named from the format string.
void TestFields::triStateCycle_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    for (bool keyboard : {false, true}) {
        const char *how = keyboard ? "space" : "click";
        QTest::addRow("%s: unchecked -> undecided", how) << keyboard << int(Qt::Unchecked) << int(Qt::PartiallyChecked);
        QTest::addRow("%s: undecided -> checked", how) << keyboard << int(Qt::PartiallyChecked) << int(Qt::Checked);
        QTest::addRow("%s: checked -> unchecked", how) << keyboard << int(Qt::Checked) << int(Qt::Unchecked);
    }
}

void TestFields::triStateCycle()
{
    QFETCH(bool, keyboard);
    QFETCH(int, from);
    QFETCH(int, to);

    TriStateCheckBox box(QStringLiteral("Облагается НсП"));
    box.resize(200, 30);
    box.setCheckState(Qt::CheckState(from));
    QSignalSpy changes(&box, &QCheckBox::stateChanged);
    if (keyboard)
        QTest::keyClick(&box, Qt::Key_Space);
    else
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box.height() / 2));
    QCOMPARE(int(box.checkState()), to);
    QCOMPARE(changes.size(), 1);
    // The single stateChanged carries the new state as its argument.
    QCOMPARE(changes.at(0).at(0).toInt(), to);
    // isUndecided is true only in the partially checked state.
    QCOMPARE(box.isUndecided(), to == int(Qt::PartiallyChecked));
}

// A null QDate means no date is expected. "blank" is true only for empty text or text of
// separators alone. Invalid text such as "32.01.2024" gives no date but is not blank.
void TestFields::dateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");   // null: no date
    QTest::addColumn<bool>("blank");

    QTest::newRow("valid") << "31.12.2024" << QDate(2024, 12, 31) << false;
    QTest::newRow("leap day") << "29.02.2024" << QDate(2024, 2, 29) << false;
    QTest::newRow("no leap day") << "29.02.2023" << QDate() << false;
    QTest::newRow("month 13") << "01.13.2024" << QDate() << false;
    QTest::newRow("day 32") << "32.01.2024" << QDate() << false;
    QTest::newRow("incomplete") << "12.05" << QDate() << false;
    QTest::newRow("empty") << "" << QDate() << true;
    QTest::newRow("separators only") << " . . " << QDate() << true;
}

void TestFields::dateText()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QFETCH(bool, blank);

    DateEdit field;
    // setText puts the text in directly, without the typing filter tested below.
    field.setText(text);
    const std::optional<DateTime> read = field.date();
    QCOMPARE(read.has_value(), date.isValid());
    if (read)
        QCOMPARE(read->date(), date);
    QCOMPARE(field.isBlank(), blank);
}

// changed fires once for each setDate, including a set to no date, and again for each typed key.
// An empty field displays the input mask.
void TestFields::dateSetAndSignal()
{
    DateEdit field;
    QSignalSpy changes(&field, &DateEdit::changed);
    field.setDate(DateTime::fromDate(QDate(2024, 3, 5)));
    QCOMPARE(field.text(), QStringLiteral("05.03.2024"));
    QCOMPARE(changes.size(), 1);
    field.setDate(std::nullopt);
    QVERIFY(field.isBlank());
    QCOMPARE(field.displayText(), QStringLiteral("__.__.____"));
    QVERIFY(!field.date());
    QCOMPARE(changes.size(), 2);
    QTest::keyClicks(&field, QStringLiteral("1"));
    QCOMPARE(changes.size(), 3);
}

// Letters are dropped, and both a dot and a slash move on to the next section. Digits typed after
// a full year are dropped too.
void TestFields::dateTypingFilter()
{
    DateEdit field;
    QTest::keyClicks(&field, QStringLiteral("0a5.b03/2024"));
    QCOMPARE(field.text(), QStringLiteral("05.03.2024"));
    field.clear();
    QTest::keyClicks(&field, QStringLiteral("05.03.2024999"));
    QCOMPARE(field.text(), QStringLiteral("05.03.2024"));
}

// Digits fill the mask in order. A typed dot closes a short day or month early and leaves its "_"
// placeholder, so "5.3.2026" shows "5_.3_.2026" and still reads as 5 March. en_US puts the month
// first and uses slashes.
void TestFields::dateTypedDigitsFillTheMask_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QDate>("date");
    QTest::newRow("digits only") << "ru_RU" << "30092026" << "30.09.2026" << QDate(2026, 9, 30);
    QTest::newRow("with the dots") << "ru_RU" << "30.09.2026" << "30.09.2026" << QDate(2026, 9, 30);
    QTest::newRow("a dot ends a short day and month") << "ru_RU" << "5.3.2026" << "5_.3_.2026" << QDate(2026, 3, 5);
    QTest::newRow("digits past the year") << "ru_RU" << "300920261" << "30.09.2026" << QDate(2026, 9, 30);
    QTest::newRow("half typed") << "ru_RU" << "3009" << "30.09.____" << QDate();
    QTest::newRow("month first, slashes") << "en_US" << "09302026" << "09/30/2026" << QDate(2026, 9, 30);
}

void TestFields::dateTypedDigitsFillTheMask()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QDate, date);
    FocusWindow<DateEdit> w;
    w.field->setLocale(QLocale(locale));
    QVERIFY(w.open());
    // A click into the empty field, wherever it lands, types from its start.
    QTest::mouseClick(w.field, Qt::LeftButton, Qt::NoModifier, w.field->rect().center());
    QVERIFY(w.field->hasFocus());
    QTest::keyClicks(w.field, typed);
    QCOMPARE(w.field->displayText(), shown);
    const std::optional<DateTime> read = w.field->date();
    QCOMPARE(read.has_value(), date.isValid());
    if (read)
        QCOMPARE(read->date(), date);
    // The field shows a date it is given in the same form.
    if (date.isValid()) {
        w.field->setDate(DateTime::fromDate(date));
        QCOMPARE(w.field->date()->date(), date);
        QVERIFY(!w.field->displayText().contains(QLatin1Char('_')));
    }
}

// Leaving the field with an invalid date shows an error box. The field keeps its text and takes
// the focus back.
void TestFields::dateLeftInvalidIsReported()
{
    FocusWindow<DateEdit> w;
    QVERIFY(w.open());
    w.field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(w.field, QStringLiteral("32.13.2024"));

    QString reported;
    QString caption;
    QTimer answer;
    // Polls for the modal box. It records the box's text and caption, stops itself so it answers
    // only once, and presses Ok.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        reported = box->text();
        caption = box->windowTitle();
        answer.stop();
        box->button(QMessageBox::Ok)->click();
    });
    // Started before Tab so it is already polling when the box appears.
    answer.start(10);
    QTest::keyClick(w.field, Qt::Key_Tab);
    QTRY_VERIFY(!reported.isEmpty());
    QCOMPARE(reported, QStringLiteral("Неверная дата: «32.13.2024»"));
    QCOMPARE(caption, QStringLiteral("Ошибка"));
    // The field is the window's focus widget again, and has the focus once
    // the window is active again after the box.
    QTRY_COMPARE(w.window.focusWidget(), w.field);
    // The box took the activation, so the window is activated again before the focus check.
    QApplication::setActiveWindow(&w.window);
    QTRY_VERIFY(w.field->hasFocus());
    QCOMPARE(w.field->text(), QStringLiteral("32.13.2024"));
}

// Any box that appears is counted and closed. A valid date and an empty field must both let Tab
// move the focus with no box.
void TestFields::dateLeftValidOrEmptyIsQuiet()
{
    FocusWindow<DateEdit> w;
    QVERIFY(w.open());
    int boxes = 0;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxes;
            box->close();
        }
    });
    watch.start(5);
    for (const QString &typed : {QStringLiteral("05.03.2024"), QString()}) {
        w.field->setFocus(Qt::MouseFocusReason);
        w.field->clear();
        QTest::keyClicks(w.field, typed);
        QTest::keyClick(w.field, Qt::Key_Tab);
        // Waits long enough for the 5 ms watch to see any box before the focus is checked.
        QTest::qWait(50);
        QVERIFY(w.other->hasFocus());
    }
    QCOMPARE(boxes, 0);
}

// The calendar minimum is inclusive. A date before it makes pickDate return false, leave the text
// alone and emit no datePicked. Clearing the minimum with nullopt lifts the limit.
void TestFields::datePickRespectsMinimum()
{
    DateEdit field;
    field.setDate(DateTime::fromDate(QDate(2024, 6, 10)));
    field.setCalendarMinimum(DateTime::fromDate(QDate(2024, 6, 1)));
    QSignalSpy picked(&field, &DateEdit::datePicked);
    QVERIFY(!field.pickDate(QDate(2024, 5, 31)));
    QCOMPARE(field.text(), QStringLiteral("10.06.2024"));
    QCOMPARE(picked.size(), 0);
    QVERIFY(field.pickDate(QDate(2024, 6, 1)));
    QCOMPARE(field.text(), QStringLiteral("01.06.2024"));
    QCOMPARE(picked.size(), 1);
    field.setCalendarMinimum(std::nullopt);
    QVERIFY(field.pickDate(QDate(1999, 1, 1)));
    QCOMPARE(field.text(), QStringLiteral("01.01.1999"));
}

// F4 opens the calendar popup on the field's date. Return in the calendar's day table accepts the
// selected date, closes the popup and writes the date to the field.
void TestFields::dateCalendarPick()
{
    FocusWindow<DateEdit> w;
    QVERIFY(w.open());
    w.field->setDate(DateTime::fromDate(QDate(2024, 5, 3)));
    w.field->setFocus();
    QTest::keyClick(w.field, Qt::Key_F4);
    CalendarPopup *popup = w.field->calendarPopup();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->calendar()->selectedDate(), QDate(2024, 5, 3));
    popup->calendar()->setSelectedDate(QDate(2024, 5, 17));
    // The key has to go to the calendar's internal day table, found as its QTableView child.
    auto *days = popup->calendar()->findChild<QTableView *>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_Return);
    QVERIFY(!popup->isVisible());
    QCOMPARE(w.field->text(), QStringLiteral("17.05.2024"));
}

// The Q_OBJECT class is declared in this .cpp, so the moc output for this file is included here.
TARVO_TEST_WIDGETS_MAIN(TestFields)
#include "tst_ui_fields.moc"
