/*
 * Checks how a number format shows numbers, texts and errors in a given locale, how typed text is
 * read into a cell, and how entries into a workbook cell are stored and shown. Each `_data` slot
 * fills a table of rows, and its paired slot runs once per row, taking the columns out with
 * QFETCH. The workbook tests add a sheet, set the cell's style first and enter the text with
 * enterInput. An empty result from enterInput means the entry was taken. They then compare the
 * stored cell, its value, or the text its format shows. The default locale is set to German, a
 * locale no row names, before any test runs.
 */
#include "tests/common/TestMain.h"
#include "tests/planning/WorkbookCells.h"
#include "planning/engine/CellInput.h"
#include "planning/engine/NumberFormat.h"
#include "planning/engine/Workbook.h"

#include <QTest>

using namespace tarvo::planning;
using namespace tarvo::planning::cells;

// Registering the metatype lets QTest::addColumn and QFETCH carry Cell::Kind in a data row.
Q_DECLARE_METATYPE(tarvo::planning::Cell::Kind)

// Every case names its locale; nothing depends on the machine's.
namespace {
// Russian rows expect a decimal comma, as in "0,2" and "-2,33".
QLocale ru() { return QLocale(QLocale::Russian, QLocale::Russia); }
// US rows expect a decimal point and, under a grouped format, commas between thousands.
QLocale us() { return QLocale(QLocale::English, QLocale::UnitedStates); }
}

// Each private slot without `_data` runs once for every row its `_data` slot adds.
class TstPlanningFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void display_data();
    void display();
    void values_data();
    void values();
    void read_data();
    void read();
    void editTextReadsBack_data();
    void editTextReadsBack();
    void enteredFormula();
    void numberTypedIntoAPercentCell_data();
    void numberTypedIntoAPercentCell();
    void percentTypedIntoAGeneralCell_data();
    void percentTypedIntoAGeneralCell();
};

// initTestCase runs before the first test slot, so the default locale is already German for every
// row.
void TstPlanningFormat::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TstPlanningFormat::display_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // Under "0" and "0.00" no thousands are grouped, however large the number, as the 1024000,00
    // row shows.
    QTest::newRow("0") << ru() << "0" << 128.0 << "128";
    // Halves round away from zero, so 2.5 shows 3 and -2.5 shows -3, not the even neighbour 2 and
    // -2.
    QTest::newRow("0 half away from zero") << ru() << "0" << 2.5 << "3";
    QTest::newRow("0 negative half") << ru() << "0" << -2.5 << "-3";
    QTest::newRow("0.0") << ru() << "0.0" << 0.2 << "0,2";
    QTest::newRow("0.00") << ru() << "0.00" << 341333.33333333334 << "341333,33";
    QTest::newRow("0.00 no grouping") << ru() << "0.00" << 1024000.0 << "1024000,00";
    // 1.005 is held in binary as slightly less than 1.005, yet the row expects 1,01, the rounding
    // of the decimal digits as written.
    QTest::newRow("0.00 half at the binary edge") << ru() << "0.00" << 1.005 << "1,01";
    QTest::newRow("0.00 negative") << ru() << "0.00" << -190665.990476191 << "-190665,99";
    // -0.001 rounds to zero at two places, and the row expects the zero without a sign.
    QTest::newRow("0.00 tiny negative shows no minus") << ru() << "0.00" << -0.001 << "0,00";
    // 999.999 rounds up through every digit and gains one before the point: 1000,00.
    QTest::newRow("0.00 carry into a new digit") << ru() << "0.00" << 999.999 << "1000,00";
    QTest::newRow("0.00 us") << us() << "0.00" << 59523.8095238095 << "59523.81";
    // A percent format multiplies by 100 before rounding, so 0.2 shows 20% and 0.356 shows 35,60%,
    // keeping the format's two decimals.
    QTest::newRow("0%") << ru() << "0%" << 0.2 << "20%";
    QTest::newRow("0.00%") << ru() << "0.00%" << 0.356 << "35,60%";
    QTest::newRow("0.00% NB") << ru() << "0.00%" << 0.40743237333333336 << "40,74%";
    QTest::newRow("0.00% zero") << ru() << "0.00%" << 0.0 << "0,00%";
    // Only the "#,##0.00" rows expect thousands to be grouped; below a thousand the text is the
    // same as under "0.00".
    QTest::newRow("grouped") << ru() << "#,##0.00" << 2669323.8666666667 << nb("2_669_323,87");
    QTest::newRow("grouped below a thousand") << ru() << "#,##0.00" << 0.355909848888889 << "0,36";
    QTest::newRow("grouped negative") << ru() << "#,##0.00" << -2.3333333333333 << "-2,33";
    QTest::newRow("grouped negative thousands") << ru() << "#,##0.00" << -1234567.891 << nb("-1_234_567,89");
    QTest::newRow("grouped us") << us() << "#,##0.00" << 7142857.142857143 << "7,142,857.14";
    // An empty format is the general one. Whole numbers show in full, and a fraction shows up to
    // ten decimals. Very large or very small numbers switch to exponent form with up to six
    // significant digits, so 123456789012 shows as 1,23457E+11.
    QTest::newRow("general integer") << ru() << "" << 30000.0 << "30000";
    QTest::newRow("general fraction") << ru() << "" << 1.0 / 3.0 << "0,3333333333";
    QTest::newRow("general large") << ru() << "" << 123456789012.0 << "1,23457E+11";
    QTest::newRow("general small") << ru() << "" << 0.00000000012 << "1,2E-10";
    QTest::newRow("general negative") << us() << "" << -0.5 << "-0.5";
    // Beyond 15 digits before the point there are no digits left to show.
    QTest::newRow("0% beyond the digits") << ru() << "0%" << 1e307 << "1E+309%";
    // Under a percent format, 1e307 is shown with its exponent raised by two to E+309, although
    // 1e309 itself would not fit in a double.
    QTest::newRow("0.00% beyond the digits") << ru() << "0.00%" << -1e307 << "-1,00E+309%";
    // 123456789e12 is 1.23456789e20, which has more than 15 digits before the point. Even "0.00"
    // then turns to exponent form, keeping its two decimals: 1,23E+20.
    QTest::newRow("0.00 beyond the digits") << ru() << "0.00" << 123456789e12 << "1,23E+20";
    // 9.999e20 rounds at two decimals of its mantissa to 10,00, and the carry moves into the
    // exponent, giving 1,00E+21.
    QTest::newRow("grouped beyond the digits rounds up") << ru() << "#,##0.00" << 9.999e20 << "1,00E+21";
}

// Builds the format from its text for each row and compares what it shows for the row's value in
// the row's locale.
void TstPlanningFormat::display()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(NumberFormat(format).display(value, locale), text);
}

// Values that are not numbers, shown under a "0.00" format in Russian. The format does not touch
// them: texts show as they are, errors by their Russian names, truth as ИСТИНА, and an empty value
// as an empty string.
void TstPlanningFormat::values_data()
{
    QTest::addColumn<Value>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << Value() << "";
    QTest::newRow("text") << Value(QStringLiteral("Расчет")) << "Расчет";
    QTest::newRow("division by zero") << Value(ErrorCode::Div0) << "#ДЕЛ/0!";
    QTest::newRow("cycle") << Value(ErrorCode::Circular) << "#ЦИКЛ!";
    QTest::newRow("value") << Value(ErrorCode::Value) << "#ЗНАЧ!";
    QTest::newRow("reference") << Value(ErrorCode::Ref) << "#ССЫЛКА!";
    QTest::newRow("number") << Value(ErrorCode::Num) << "#ЧИСЛО!";
    QTest::newRow("name") << Value(ErrorCode::Name) << "#ИМЯ?";
    QTest::newRow("true") << Value::boolean(true) << "ИСТИНА";
}

void TstPlanningFormat::values()
{
    QFETCH(Value, value);
    QFETCH(QString, text);
    QCOMPARE(NumberFormat(QStringLiteral("0.00")).display(value, ru()), text);
}

// For each typed text, the row gives the kind of cell it reads as, its number (0.0 unless a
// number), and its stored text (empty for numbers).
void TstPlanningFormat::read_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Cell::Kind>("kind");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    // Text of blanks only reads as an empty cell, which clears it.
    QTest::newRow("empty clears") << ru() << "  " << Cell::Kind::Empty << 0.0 << "";
    QTest::newRow("integer") << ru() << "128" << Cell::Kind::Number << 128.0 << "";
    QTest::newRow("decimal comma") << ru() << "0,07" << Cell::Kind::Number << 0.07 << "";
    // In the Russian locale a decimal point is also read as the decimal separator.
    QTest::newRow("decimal point in ru") << ru() << "0.07" << Cell::Kind::Number << 0.07 << "";
    QTest::newRow("thousands blanks") << ru() << nb("7_500 000,5") << Cell::Kind::Number << 7500000.5 << "";
    // A trailing percent sign divides by 100, so "7%" gives 0.07. A blank before the sign is
    // allowed, as in "35,6 %".
    QTest::newRow("percent") << ru() << "7%" << Cell::Kind::Number << 0.07 << "";
    QTest::newRow("percent with comma") << ru() << "35,6 %" << Cell::Kind::Number << 0.356 << "";
    QTest::newRow("negative") << ru() << "-1,5" << Cell::Kind::Number << -1.5 << "";
    QTest::newRow("exponent") << ru() << "1,5E3" << Cell::Kind::Number << 1500.0 << "";
    QTest::newRow("us grouping") << us() << "1,234.5" << Cell::Kind::Number << 1234.5 << "";
    QTest::newRow("text") << ru() << "128 чел." << Cell::Kind::Text << 0.0 << "128 чел.";
    // Two decimal commas cannot make one number, so the text is kept as text.
    QTest::newRow("two commas are text") << ru() << "1,2,3" << Cell::Kind::Text << 0.0 << "1,2,3";
    // A leading apostrophe forces text, and the apostrophe is not stored: "'128" keeps "128".
    QTest::newRow("apostrophe keeps a number as text") << ru() << "'128" << Cell::Kind::Text << 0.0 << "128";
    // A formula is stored with its equals sign, while a lone "=" has nothing after it and stays
    // text.
    QTest::newRow("formula") << ru() << "=C23*2" << Cell::Kind::Formula << 0.0 << "=C23*2";
    QTest::newRow("equals sign alone is text") << ru() << "=" << Cell::Kind::Text << 0.0 << "=";
}

void TstPlanningFormat::read()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(Cell::Kind, kind);
    QFETCH(double, number);
    QFETCH(QString, text);
    // CellInput::read depends only on the text and the locale, with no workbook or format
    // involved.
    const CellInput input = CellInput::read(typed, locale);
    QCOMPARE(input.kind, kind);
    QCOMPARE(input.number, number);
    QCOMPARE(input.text, text);
}

// For each text entered into a cell with the given format, the row gives the text the cell offers
// for editing. Entering that text again must give back the same cell.
void TstPlanningFormat::editTextReadsBack_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("edit");

    // "0,356" stored as a rate under "0.00%" edits as "35,6%": the rate is times 100, with the
    // sign, and without the format's trailing zero.
    QTest::newRow("rate under a percent format") << "0,356" << "0.00%" << "35,6%";
    // The edit text keeps every stored digit, not the two the format shows.
    QTest::newRow("number in full") << "341333,333333333" << "0.00" << "341333,333333333";
    QTest::newRow("large number") << "123456789012345" << "" << "123456789012345";
    // Text that would read as a number or a formula gets its apostrophe back, so entering it again
    // keeps it as text.
    QTest::newRow("text that reads as a number") << "'0,5" << "" << "'0,5";
    QTest::newRow("text that reads as a formula") << "'=A1" << "" << "'=A1";
    QTest::newRow("plain text") << "руб." << "" << "руб.";
    QTest::newRow("formula as written") << "=( A1*2)" << "0.00" << "=( A1*2)";
    // "1E+309%" stores 1e307; its edit text gives the same per cent back, although the per cent
    // itself is out of the double range.
    QTest::newRow("huge under a percent format") << "1E+309%" << "0%" << "1E+309%";
    QTest::newRow("largest number") << "1,7976931348623157E+308" << "" << "1,7976931348623157E+308";
    // 0.1 + 0.2 needs 17 significant digits to read back to the same double, so the edit text
    // keeps them all.
    QTest::newRow("more than 15 digits to be exact") << "0,30000000000000004" << "" << "0,30000000000000004";
    QTest::newRow("smallest number") << "5E-324" << "" << "5E-324";
    QTest::newRow("fraction of a per cent") << "0,5%" << "0.00%" << "0,5%";
    // "-7" entered under a percent format is stored as -0.07, and its edit text carries the sign:
    // "-7%".
    QTest::newRow("negative per cent") << "-7" << "0.00%" << "-7%";
}

void TstPlanningFormat::editTextReadsBack()
{
    QFETCH(QString, typed);
    QFETCH(QString, format);
    QFETCH(QString, edit);
    Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист"));
    const CellRef ref{s, 1, 1};
    // The style is set before the entry, because how a number is read can depend on the cell's
    // format.
    book.setStyle(ref, {format, false});
    QVERIFY(!enterInput(book, ref, typed, ru()));
    // The cell is copied so that the check after re-entry compares against the values as they were
    // first stored.
    const Cell before = *book.cell(ref);
    const QString text = CellInput::editText(book.cell(ref), book.style(ref), ru());
    QCOMPARE(text, edit);
    // Entering the edit text unchanged leaves the cell as it was.
    QVERIFY(!enterInput(book, ref, text, ru()));
    QCOMPARE(book.cell(ref)->kind, before.kind);
    QCOMPARE(book.cell(ref)->number, before.number);
    QCOMPARE(book.cell(ref)->text, before.text);
}

// A1 (row 0, column 0) holds 2,5, and B1 (row 0, column 1) holds a formula on it, giving 5.
void TstPlanningFormat::enteredFormula()
{
    Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист"));
    QVERIFY(!enterInput(book, {s, 0, 0}, QStringLiteral("2,5"), ru()));
    QVERIFY(!enterInput(book, {s, 0, 1}, QStringLiteral("=A1*2"), ru()));
    QCOMPARE(book.value({s, 0, 1}), Value(5.0));
    // An incomplete formula is refused with a returned value, and the cell keeps its previous
    // formula.
    const auto refused = enterInput(book, {s, 0, 1}, QStringLiteral("=A1*"), ru());
    QVERIFY(refused.has_value());
    QCOMPARE(book.cell({s, 0, 1})->text, QStringLiteral("=A1*2"));
    // Entering empty text removes the cell, so cell() then gives nullptr.
    QVERIFY(!enterInput(book, {s, 0, 1}, QString(), ru()));
    QCOMPARE(book.cell({s, 0, 1}), nullptr);
}

// Plain numbers typed into a cell with a percent format. Whole numbers, and numbers of one or
// more, count as per cent, so 7 gives 0.07 and 150 gives 1.5. Fractions below one are kept as they
// stand, so 0,5 stays 0.5. A typed "%" is applied only once.
void TstPlanningFormat::numberTypedIntoAPercentCell_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("value");

    QTest::newRow("whole number is per cent") << "0.00%" << "7" << 0.07;
    QTest::newRow("with the sign") << "0.00%" << "7%" << 0.07;
    QTest::newRow("fraction below one as it stands") << "0.00%" << "0,07" << 0.07;
    QTest::newRow("half as it stands") << "0%" << "0,5" << 0.5;
    QTest::newRow("one is one per cent") << "0.00%" << "1" << 0.01;
    QTest::newRow("over a hundred") << "0.00%" << "150" << 1.5;
    QTest::newRow("negative") << "0.00%" << "-5" << -0.05;
    QTest::newRow("decimal per cent") << "0.00%" << "35,6" << 0.356;
    QTest::newRow("not a percent cell") << "0.00" << "7" << 7.0;
}

// The check on the format also makes sure that entering a number does not change the cell's
// format.
void TstPlanningFormat::numberTypedIntoAPercentCell()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(double, value);
    Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист"));
    book.setStyle({s, 2, 2}, {format, false});
    QVERIFY(!enterInput(book, {s, 2, 2}, typed, ru()));
    QCOMPARE(book.value({s, 2, 2}), Value(value));
    QCOMPARE(book.style({s, 2, 2}).format, format);
}

// Per cents typed into cells whose format is general, or one of their own.
void TstPlanningFormat::percentTypedIntoAGeneralCell_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");

    // After "7%" or "35,6%" the general cell shows a per cent again, with decimals only when the
    // per cent has them.
    QTest::newRow("whole per cent") << "" << "7%" << "7%";
    QTest::newRow("fraction of a per cent") << "" << "35,6%" << "35,60%";
    // A cell that already has a format of its own keeps it, so 7% (0.07) shows under "0.0" as 0,1.
    QTest::newRow("a format of its own is kept") << "0.0" << "7%" << "0,1";
    QTest::newRow("no percent sign, no percent format") << "" << "0,07" << "0,07";
}

// The display uses the cell's format after entry, so the row also checks what format the entry
// left on the cell.
void TstPlanningFormat::percentTypedIntoAGeneralCell()
{
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист"));
    book.setStyle({s, 0, 0}, {format, false});
    QVERIFY(!enterInput(book, {s, 0, 0}, typed, ru()));
    QCOMPARE(NumberFormat(book.style({s, 0, 0}).format).display(book.value({s, 0, 0}), ru()), shown);
}

TARVO_TEST_APPLESS_MAIN(TstPlanningFormat)
#include "tst_planning_format.moc"
