/*
 * Tests the formula engine from text to result. It checks the lexer's token types, the references
 * the parser resolves, and the positions at which it refuses a formula. It checks the values and
 * errors the evaluator computes, the text formulaText writes back in either notation, relocation
 * of references, and roundHalfAway. Every formula is parsed through parse(), which places it on
 * sheet 0 and looks up sheet names with sheetIndex. Evaluation reads cells from cellValue, a fixed
 * table rather than a workbook, so each expected number can be traced by hand. The custom main
 * sets a Russian default locale before the tests run.
 */
#include "tests/common/TestMain.h"
#include "planning/engine/Evaluator.h"
#include "planning/engine/Lexer.h"
#include "planning/engine/NumberFormat.h"
#include "planning/engine/Parser.h"

#include <QTest>

#include <cmath>

using namespace tarvo::planning;

// Registering these lets ErrorCode and Value stand in data columns.
Q_DECLARE_METATYPE(tarvo::planning::ErrorCode)
Q_DECLARE_METATYPE(tarvo::planning::Value)

// Formulas read and computed against a small fixed set of cells on two
// sheets, "Лист" (index 0, where the formulas stand) and "Другой лист".
namespace {

// Sheet names match without regard to case, so "лИСТ" finds sheet 0. Any other name gives nullopt,
// and such a reference still parses, is written back under its own name, and evaluates to
// ErrorCode::Ref.
std::optional<int> sheetIndex(const QString &name)
{
    if (name.compare(QStringLiteral("Лист"), Qt::CaseInsensitive) == 0)
        return 0;
    if (name.compare(QStringLiteral("Другой лист"), Qt::CaseInsensitive) == 0)
        return 1;
    return std::nullopt;
}

// Every index other than 0 names the second sheet; the tests only produce 0 and 1.
QString sheetName(int index)
{
    return index == 0 ? QStringLiteral("Лист") : QStringLiteral("Другой лист");
}

// A1 = 2, A2 = 4, A3 = 0, A4 = "текст", A5 = #DIV/0!; B1 = 2.675,
// B2 = -2.5, B3 = 0.5; C1 = "abc", C2 = TRUE; others empty. On "Другой
// лист" A1 = 10.
Value cellValue(const CellRef &ref)
{
    // On the second sheet only A1 holds a value, so any range there sums to 10.
    if (ref.sheet == 1)
        return ref.row == 0 && ref.col == 0 ? Value(10.0) : Value();
    // Column index 1 is B; rows are zero-based, so case 0 is B1.
    if (ref.col == 1) {
        switch (ref.row) {
        case 0: return 2.675;
        case 1: return -2.5;
        case 2: return 0.5;
        default: return Value();
        }
    }
    // Column C holds one text and one truth, used to check that SUM skips them inside a range.
    if (ref.col == 2) {
        switch (ref.row) {
        case 0: return QStringLiteral("abc");
        case 1: return Value::boolean(true);
        default: return Value();
        }
    }
    if (ref.col != 0)
        return Value();
    // A5 holds an error, so the tests can follow an error through operators and functions.
    switch (ref.row) {
    case 0: return 2.0;
    case 1: return 4.0;
    case 2: return 0.0;
    case 3: return QStringLiteral("текст");
    case 4: return ErrorCode::Div0;
    default: return Value();
    }
}

// The formula is parsed as standing on sheet 0, and its sheet names are resolved with sheetIndex.
Parser::Result parse(const QString &formula)
{
    return Parser::parse(formula, 0, sheetIndex);
}

// Token types in one letter each: n number, s text, e error, r reference,
// R range, f name, + - * / ^ & %, = < > and the two-letter comparisons as
// L (<=), G (>=), N (<>), ( ), ; separator.
QString typeString(const QList<Token> &tokens)
{
    // End adds no letter, so a token string ends with the last real token.
    QString out;
    for (const Token &t : tokens) {
        switch (t.type) {
        case Token::Type::Number: out += u'n'; break;
        // A range comes as a single Reference token with isRange set, so "D2:D3" is one R, not
        // r:r.
        case Token::Type::Reference: out += t.isRange ? u'R' : u'r'; break;
        case Token::Type::String: out += u's'; break;
        case Token::Type::Error: out += u'e'; break;
        case Token::Type::Name: out += u'f'; break;
        case Token::Type::Caret: out += u'^'; break;
        case Token::Type::Ampersand: out += u'&'; break;
        case Token::Type::Equal: out += u'='; break;
        case Token::Type::NotEqual: out += u'N'; break;
        case Token::Type::Less: out += u'<'; break;
        case Token::Type::Greater: out += u'>'; break;
        case Token::Type::LessEqual: out += u'L'; break;
        case Token::Type::GreaterEqual: out += u'G'; break;
        case Token::Type::Separator: out += u';'; break;
        case Token::Type::Plus: out += u'+'; break;
        case Token::Type::Minus: out += u'-'; break;
        case Token::Type::Star: out += u'*'; break;
        case Token::Type::Slash: out += u'/'; break;
        case Token::Type::Percent: out += u'%'; break;
        case Token::Type::LParen: out += u'('; break;
        case Token::Type::RParen: out += u')'; break;
        case Token::Type::End: break;
        }
    }
    return out;
}

} // namespace

// Each private slot without `_data` runs once for every row its `_data` slot adds.
class TstPlanningFormula : public QObject
{
    Q_OBJECT

private slots:
    void tokens_data();
    void tokens();
    void references_data();
    void references();
    void numbers_data();
    void numbers();
    void errors_data();
    void errors();
    void refused_data();
    void refused();
    void written_data();
    void written();
    void writtenAsTheUserWrites();
    void functions_data();
    void functions();
    void comparisonsAndTexts_data();
    void comparisonsAndTexts();
    void roundsAsSpreadsheets_data();
    void roundsAsSpreadsheets();
    void relocated_data();
    void relocated();
    void deepNestingIsRefusedNotACrash();
    void timesAndDivideGroupFromTheLeft();
};

void TstPlanningFormula::tokens_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("types");

    // A sheet name, its "!" and the cell address together make one reference token.
    QTest::newRow("quoted sheets") << "('Расчет'!D3/'Дано'!C7)*'Дано'!C6" << "(r/r)*r";
    // "%" is a token of its own after a number or a bracket.
    QTest::newRow("percent") << "(D38*C24)/100%" << "(r*r)/n%";
    QTest::newRow("blanks") << " A1 +  2 " << "r+n";
    QTest::newRow("unary chain") << "--1" << "--n";
    QTest::newRow("exponent") << "1.5E-3*A1" << "n*r";
    QTest::newRow("unquoted sheet") << "Дано!C5-1" << "r-n";
    QTest::newRow("function and range") << "СУММ(D2:D3;D5)" << "f(R;r)";
    QTest::newRow("range on a sheet") << "SUM('Дано'!C3:C5)" << "f(R)";
    // A comma within a number is a decimal comma, so 1,5 is one token. After the reference A1 the
    // comma separates arguments, which gives f(n;r;n).
    QTest::newRow("decimal comma after digits, separator elsewhere") << "ОКРУГЛ(1,5;A1,2)" << "f(n;r;n)";
    // The two-letter comparisons each make one token: <> is N, <= is L and >= is G.
    QTest::newRow("comparisons") << "A1<>1=(A2<=2)>=(A3<4)" << "rNn=(rLn)G(r<n)";
    // A doubled quote inside a text stays part of the same string token.
    QTest::newRow("text, join, power") << "\"a\"\"b\"&A1^2" << "s&r^n";
    QTest::newRow("error values") << "#ДЕЛ/0!+#REF!" << "e+e";
    // LOG10 would also read as a cell address; the bracket after it makes it a function name.
    QTest::newRow("function named like a cell") << "LOG10(1)" << "f(n)";
}

void TstPlanningFormula::tokens()
{
    QFETCH(QString, formula);
    QFETCH(QString, types);
    const auto result = Lexer::tokenize(formula);
    QVERIFY(std::holds_alternative<QList<Token>>(result));
    QCOMPARE(typeString(std::get<QList<Token>>(result)), types);
}

// Rows and columns are zero-based, so D38 is row 37, column 3.
void TstPlanningFormula::references_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");

    QTest::newRow("own sheet") << "D38" << 0 << 37 << 3;
    QTest::newRow("absolute") << "$C$24" << 0 << 23 << 2;
    QTest::newRow("lower case") << "c5" << 0 << 4 << 2;
    // AB is column 27: A to Z are 0 to 25, AA is 26.
    QTest::newRow("quoted sheet with a blank") << "'Другой лист'!AB12" << 1 << 11 << 27;
    QTest::newRow("sheet in other case") << "'лИСТ'!A1" << 0 << 0 << 0;
    // XFD1048576 is the last cell: XFD is 24*676 + 6*26 + 4 = 16384th column, index 16383.
    QTest::newRow("last cell") << "XFD1048576" << 0 << 1048575 << 16383;
}

// A lone reference parses to a single Reference node, already resolved to its CellRef.
void TstPlanningFormula::references()
{
    QFETCH(QString, formula);
    QFETCH(int, sheet);
    QFETCH(int, row);
    QFETCH(int, col);
    auto result = parse(formula);
    QVERIFY(std::holds_alternative<std::unique_ptr<Expr>>(result));
    const Expr &e = *std::get<std::unique_ptr<Expr>>(result);
    QCOMPARE(e.kind, Expr::Kind::Reference);
    QVERIFY(e.resolved);
    QCOMPARE(e.ref, (CellRef{sheet, row, col}));
}

void TstPlanningFormula::numbers_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("value");

    QTest::newRow("100% is one") << "100%" << 1.0;
    QTest::newRow("5%") << "5%" << 0.05;
    QTest::newRow("percent of a reference") << "A2%" << 0.04;
    // Each % divides by 100 again: A2 = 4 gives 0.04, then 0.0004.
    QTest::newRow("double percent") << "A2%%" << 0.0004;
    // % binds first, so 4 * 0.5 = 2.
    QTest::newRow("percent binds before times") << "A2*50%" << 2.0;
    QTest::newRow("times before plus") << "1+A1*3" << 7.0;
    // 10-4-2 groups as (10-4)-2 = 4, not 10-(4-2) = 8.
    QTest::newRow("minus groups left") << "10-A2-A1" << 4.0;
    QTest::newRow("divide groups left") << "A2/A1/A1" << 1.0;
    QTest::newRow("times and divide left to right") << "7*A2/A1" << 14.0;
    QTest::newRow("brackets") << "(1+A1)*3" << 9.0;
    QTest::newRow("unary minus") << "-A1*3" << -6.0;
    QTest::newRow("double minus") << "--1" << 1.0;
    QTest::newRow("minus of a percent") << "-50%" << -0.5;
    QTest::newRow("unary plus") << "+A1" << 2.0;
    QTest::newRow("empty cell counts as zero") << "B7+1" << 1.0;
    QTest::newRow("formula of an empty cell is zero") << "B7" << 0.0;
    // A1 on the other sheet is 10, divided by this sheet's A1 of 2.
    QTest::newRow("other sheet") << "'Другой лист'!A1/A1" << 5.0;
    QTest::newRow("decimal comma") << "A1*0,5" << 1.0;
    QTest::newRow("exponent") << "2E3/A1" << 1000.0;
    // 7500000*0.05 = 375000, divided by 1.05, gives 357142.857142857....
    QTest::newRow("sales tax in revenue") << "(7500000*5%)/(100%+5%)" << 357142.85714285716;
    QTest::newRow("zero divided") << "A3/A1" << 0.0;
}

void TstPlanningFormula::numbers()
{
    QFETCH(QString, formula);
    QFETCH(double, value);
    auto result = parse(formula);
    // On a refused formula the parser's message is printed with the failure.
    QVERIFY2(std::holds_alternative<std::unique_ptr<Expr>>(result),
             qPrintable(std::holds_alternative<FormulaError>(result) ? std::get<FormulaError>(result).message : QString()));
    const Value v = Evaluator::evaluate(*std::get<std::unique_ptr<Expr>>(result), cellValue);
    QVERIFY(v.isNumber());
    QCOMPARE(v.number(), value);
    // The result may be zero only without a sign bit: a negative zero fails.
    QVERIFY(!std::signbit(v.number()) || v.number() != 0.0);
}

void TstPlanningFormula::errors_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<ErrorCode>("error");

    QTest::newRow("divide by zero") << "A1/0" << ErrorCode::Div0;
    QTest::newRow("divide by a zero cell") << "A1/A3" << ErrorCode::Div0;
    // An empty cell divides as zero, giving the same error as a literal 0.
    QTest::newRow("divide by an empty cell") << "A1/B9" << ErrorCode::Div0;
    QTest::newRow("divide by a computed zero") << "(2*3)/(6-2*3)" << ErrorCode::Div0;
    QTest::newRow("divide by zero percent") << "1/0%" << ErrorCode::Div0;
    QTest::newRow("error passes through plus") << "A5+1" << ErrorCode::Div0;
    QTest::newRow("error passes through minus and percent") << "-A5%" << ErrorCode::Div0;
    // The left operand's error is reported, not the right operand's text error.
    QTest::newRow("left error first") << "A5+A4" << ErrorCode::Div0;
    QTest::newRow("text in arithmetic") << "A4*2" << ErrorCode::Value;
    // The text is checked before the divisor, so A4/0 gives ErrorCode::Value rather than
    // ErrorCode::Div0.
    QTest::newRow("text before a division by zero") << "A4/0" << ErrorCode::Value;
    QTest::newRow("missing sheet") << "'Нет такого'!A1+1" << ErrorCode::Ref;
    // 1e308*10 is beyond the largest double, so the result is ErrorCode::Num, not infinity.
    QTest::newRow("overflow") << "1E308*10" << ErrorCode::Num;
    QTest::newRow("error in a summed range") << "СУММ(A1:A5)" << ErrorCode::Div0;
    QTest::newRow("text given to a sum") << "СУММ(1;\"x\")" << ErrorCode::Value;
    // An average over cells with no numbers has nothing to divide by.
    QTest::newRow("average of nothing") << "СРЗНАЧ(A6:A9)" << ErrorCode::Div0;
    QTest::newRow("unknown function") << "НЕТТАКОЙ(A1)" << ErrorCode::Name;
    QTest::newRow("unknown name") << "налог*2" << ErrorCode::Name;
    // XFE is past the last column and A0 has no row 0, so both read as names, not cells.
    QTest::newRow("column past XFD is no cell") << "XFE1" << ErrorCode::Name;
    QTest::newRow("row zero is no cell") << "A0+1" << ErrorCode::Name;
    QTest::newRow("range as a value") << "A1:A3+1" << ErrorCode::Value;
    QTest::newRow("range on a missing sheet") << "СУММ('Нет такого'!A1:A2)" << ErrorCode::Ref;
    // 0^0 is ErrorCode::Num, while 0^-1 would divide by zero and is ErrorCode::Div0.
    QTest::newRow("zero to the zero") << "0^0" << ErrorCode::Num;
    QTest::newRow("zero to a negative power") << "0^-1" << ErrorCode::Div0;
    QTest::newRow("root of a negative") << "(-8)^0,5" << ErrorCode::Num;
    QTest::newRow("text as a condition") << "ЕСЛИ(C1;1;2)" << ErrorCode::Value;
    QTest::newRow("error value written") << "#ЗНАЧ!+1" << ErrorCode::Value;
    QTest::newRow("error in a comparison") << "A5=1" << ErrorCode::Div0;
    QTest::newRow("error in a join") << "\"a\"&A5" << ErrorCode::Div0;
    QTest::newRow("round of a text") << "ОКРУГЛ(A4;2)" << ErrorCode::Value;
}

void TstPlanningFormula::errors()
{
    QFETCH(QString, formula);
    QFETCH(ErrorCode, error);
    auto result = parse(formula);
    QVERIFY(std::holds_alternative<std::unique_ptr<Expr>>(result));
    const Value v = Evaluator::evaluate(*std::get<std::unique_ptr<Expr>>(result), cellValue);
    QVERIFY(v.isError());
    QCOMPARE(v.error(), error);
}

// Formulas the parser must refuse, with the zero-based character position it reports. Some
// positions point at the token it could not take, as 4 for the stray bracket in "A1+2)". Others
// point at the end of the text, as 3 for "A1+" and 10 for "СУММ(A1;A2". Some point at the start of
// a construct, as 0 for a function with the wrong number of arguments or an unclosed text.
void TstPlanningFormula::refused_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("position");

    QTest::newRow("empty") << "" << 0;
    QTest::newRow("dangling operator") << "A1+" << 3;
    QTest::newRow("missing operand") << "A1**2" << 3;
    QTest::newRow("unclosed bracket") << "(A1+2" << 5;
    QTest::newRow("extra bracket") << "A1+2)" << 4;
    QTest::newRow("two operands") << "A1 2" << 3;
    QTest::newRow("too few arguments") << "ОКРУГЛ(A1)" << 0;
    QTest::newRow("too many arguments") << "ABS(1;2)" << 0;
    QTest::newRow("unclosed call") << "СУММ(A1;A2" << 10;
    QTest::newRow("separator outside a call") << "A1;A2" << 2;
    QTest::newRow("unclosed text") << "\"abc" << 0;
    QTest::newRow("unknown error value") << "#ЧТО?" << 0;
    QTest::newRow("range without its end") << "A1:" << 3;
    QTest::newRow("unknown character") << "A1~2" << 2;
    QTest::newRow("unclosed quote") << "'Лист!A1" << 0;
    QTest::newRow("sheet without a cell") << "'Лист'!" << 7;
    QTest::newRow("number run into letters") << "12AB" << 0;
    QTest::newRow("percent alone") << "%" << 0;
}

void TstPlanningFormula::refused()
{
    QFETCH(QString, formula);
    QFETCH(int, position);
    auto result = parse(formula);
    // Each refusal must also come with a message that is not empty.
    QVERIFY(std::holds_alternative<FormulaError>(result));
    const FormulaError &e = std::get<FormulaError>(result);
    QCOMPARE(int(e.position), position);
    QVERIFY(!e.message.isEmpty());
}

// Formula text in the default notation. It has a leading "=", no blanks, English function names,
// commas between arguments, decimal points, and quoted sheet names in their own case.
void TstPlanningFormula::written_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("written");

    QTest::newRow("as typed") << "('Другой лист'!A1/A7)*$B$2" << "=('Другой лист'!A1/A7)*$B$2";
    QTest::newRow("blanks dropped") << " A1 +  2 " << "=A1+2";
    // An empty expected text marks a formula that must not parse at all.
    QTest::newRow("unquoted sheet with a blank does not read") << "другой лист!A1" << "";
    // A lower-case, unquoted sheet name is matched and written with quotes in the case sheetName
    // gives.
    QTest::newRow("unquoted sheet gets quotes and its own case") << "лист!A1*2" << "='Лист'!A1*2";
    QTest::newRow("decimal comma becomes a point") << "A1*0,5" << "=A1*0.5";
    QTest::newRow("percent and unary") << "-(D38*C24)/100%" << "=-(D38*C24)/100%";
    // A missing sheet keeps its name as written, including a doubled quote in it.
    QTest::newRow("missing sheet kept") << "'Нет такого'!A1" << "='Нет такого'!A1";
    QTest::newRow("quote in a sheet name") << "'Нет '' такого'!A1" << "='Нет '' такого'!A1";
    QTest::newRow("functions in English with commas")
        << "сумм(A1:B2;0,5)+ОКРУГЛ(СРЗНАЧ(A1;$B$2);2)" << "=SUM(A1:B2,0.5)+ROUND(AVERAGE(A1,$B$2),2)";
    QTest::newRow("condition, text and truth") << "ЕСЛИ(A1<>1;\"да \"\"1\"\"\";ИСТИНА)"
                                               << "=IF(A1<>1,\"да \"\"1\"\"\",TRUE)";
    QTest::newRow("min, max, abs, power, join") << "МИН(A1;2)&МАКС(A2:A3)^ABS(-1)"
                                                << "=MIN(A1,2)&MAX(A2:A3)^ABS(-1)";
    // Error values are written by their English codes.
    QTest::newRow("error value in its code") << "#ДЕЛ/0!" << "=#DIV/0!";
    QTest::newRow("range on another sheet") << "СУММ('Другой лист'!A1:$B$2)" << "=SUM('Другой лист'!A1:$B$2)";
    QTest::newRow("unknown function kept") << "НЕТТАКОЙ(1)" << "=НЕТТАКОЙ(1)";
}

// User notation keeps function names as typed, semicolons, decimal commas and the Russian truth,
// as in the text entered.
void TstPlanningFormula::writtenAsTheUserWrites()
{
    auto result = parse(QStringLiteral("сумм(A1;0,5)*SUM(B1:B2)&ИСТИНА"));
    QVERIFY(std::holds_alternative<std::unique_ptr<Expr>>(result));
    QCOMPARE(formulaText(*std::get<std::unique_ptr<Expr>>(result), sheetName, Notation::User),
             QStringLiteral("=сумм(A1;0,5)*SUM(B1:B2)&ИСТИНА"));
}

void TstPlanningFormula::functions_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<double>("value");

    QTest::newRow("sum of two") << "СУММ(A1;A2)" << 6.0;
    QTest::newRow("sum in English, lower case") << "sum(A1:A3)" << 6.0;
    // Text and empty cells in a range are skipped: A1+A2+A3 = 2+4+0 = 6.
    QTest::newRow("sum skips text and empty cells of a range") << "СУММ(A1:A4;A6:A9)" << 6.0;
    QTest::newRow("sum skips text and truth in a range") << "СУММ(C1:C9)" << 0.0;
    QTest::newRow("sum skips text of a single reference") << "СУММ(A4;A1)" << 2.0;
    // A truth given directly counts as 1, so 2 + 1 = 3, while the same truth inside a range is
    // skipped.
    QTest::newRow("sum counts a truth given directly") << "СУММ(A1;ИСТИНА)" << 3.0;
    // A range from A3 up to A1 covers the same cells as A1:A3.
    QTest::newRow("sum over a reversed range") << "СУММ(A3:A1)" << 6.0;
    QTest::newRow("sum on another sheet") << "СУММ('Другой лист'!A1:B2)" << 10.0;
    // 2.675 is held in binary just below 2.675, yet rounds to 2.68.
    QTest::newRow("round half away from zero") << "ОКРУГЛ(B1;2)" << 2.68;
    QTest::newRow("round negative half") << "ROUND(B2;0)" << -3.0;
    QTest::newRow("round half up") << "ОКРУГЛ(B3;0)" << 1.0;
    QTest::newRow("round to hundreds") << "ОКРУГЛ(1234,5;-2)" << 1200.0;
    QTest::newRow("round to kopecks") << "ОКРУГЛ(357142,857142857;2)" << 357142.86;
    // The digits argument is truncated, so 2,9 counts as 2.
    QTest::newRow("round digits truncated") << "ОКРУГЛ(B1;2,9)" << 2.68;
    QTest::newRow("min") << "МИН(A1:A3)" << 0.0;
    QTest::newRow("max with text skipped") << "МАКС(A1:A4;B1)" << 4.0;
    QTest::newRow("min of empty cells") << "MIN(A6:A9)" << 0.0;
    // The text in A4 is not counted: (2+4+0)/3 = 2.
    QTest::newRow("average skips text") << "СРЗНАЧ(A1:A4)" << 2.0;
    QTest::newRow("if true") << "ЕСЛИ(A1>1;10;20)" << 10.0;
    QTest::newRow("if zero is false") << "IF(A3;1;2)" << 2.0;
    // Only the branch taken is evaluated, so the 1/0 never gives an error.
    QTest::newRow("if only the branch taken is computed") << "ЕСЛИ(A1<2;1/0;5)" << 5.0;
    QTest::newRow("if of an empty cell") << "ЕСЛИ(ИСТИНА;B9)" << 0.0;
    QTest::newRow("abs") << "ABS(-A2)" << 4.0;
    QTest::newRow("power") << "A1^3" << 8.0;
    // ^ groups from the left: (2^3)^2 = 64, not 2^9 = 512.
    QTest::newRow("power groups from the left") << "2^3^2" << 64.0;
    // Unary minus binds before ^, so -2^2 is (-2)^2 = 4.
    QTest::newRow("minus before power") << "-2^2" << 4.0;
    QTest::newRow("power before times") << "3*2^2" << 12.0;
    QTest::newRow("negative exponent") << "2^-1" << 0.5;
    QTest::newRow("shares add up to 100%") << "ЕСЛИ(СУММ(0,2;0,6;0,2)=100%;1;0)" << 1.0;
}

void TstPlanningFormula::functions()
{
    QFETCH(QString, formula);
    QFETCH(double, value);
    auto result = parse(formula);
    QVERIFY2(std::holds_alternative<std::unique_ptr<Expr>>(result),
             qPrintable(std::holds_alternative<FormulaError>(result) ? std::get<FormulaError>(result).message : QString()));
    const Value v = Evaluator::evaluate(*std::get<std::unique_ptr<Expr>>(result), cellValue);
    // On failure the value is shown in the default locale, which main sets to Russian.
    QVERIFY2(v.isNumber(), qPrintable(NumberFormat().display(v, QLocale())));
    QCOMPARE(v.number(), value);
}

void TstPlanningFormula::comparisonsAndTexts_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<Value>("value");

    const Value yes = Value::boolean(true);
    const Value no = Value::boolean(false);
    QTest::newRow("equal") << "A1=2" << yes;
    QTest::newRow("not equal") << "A1<>2" << no;
    QTest::newRow("less") << "A1<A2" << yes;
    QTest::newRow("greater or equal") << "A1>=2" << yes;
    QTest::newRow("less or equal") << "A2<=3" << no;
    QTest::newRow("texts without regard to case") << "C1=\"ABC\"" << yes;
    // In comparisons any text is greater than any number, and a truth is greater than any text.
    QTest::newRow("text after any number") << "C1>A2" << yes;
    QTest::newRow("truth after any text") << "C2>C1" << yes;
    QTest::newRow("empty equals zero") << "B9=0" << yes;
    // An empty cell equals both 0 and the empty text.
    QTest::newRow("empty equals empty text") << "B9=\"\"" << yes;
    QTest::newRow("comparison after arithmetic") << "1+1=A1" << yes;
    // 0.1 + 0.2 is 0.30000000000000004 in binary, but compares equal to 0.3 to 15 significant
    // digits. A difference in the 15th digit still counts as unequal.
    QTest::newRow("equal to 15 digits") << "0,1+0,2=0,3" << yes;
    QTest::newRow("different in the 15th digit") << "1,00000000000001=1" << no;
    // & binds after *, so the text is joined to 4.
    QTest::newRow("join") << "\"Итого: \"&A1*2" << Value(QStringLiteral("Итого: 4"));
    // A number joined to a text follows the default locale, giving 2,675.
    QTest::newRow("join a fraction in the locale") << "B1&\"\"" << Value(QStringLiteral("2,675"));
    QTest::newRow("join truth") << "C2&A9" << Value(QStringLiteral("ИСТИНА"));
    QTest::newRow("quote in a text") << "\"a\"\"b\"" << Value(QStringLiteral("a\"b"));
    QTest::newRow("if gives a text") << "ЕСЛИ(A1=2;\"да\";\"нет\")" << Value(QStringLiteral("да"));
    // Without an else branch, a false condition gives FALSE.
    QTest::newRow("if without else") << "ЕСЛИ(A1=3;1)" << no;
}

void TstPlanningFormula::comparisonsAndTexts()
{
    QFETCH(QString, formula);
    QFETCH(Value, value);
    auto result = parse(formula);
    QVERIFY2(std::holds_alternative<std::unique_ptr<Expr>>(result),
             qPrintable(std::holds_alternative<FormulaError>(result) ? std::get<FormulaError>(result).message : QString()));
    QCOMPARE(Evaluator::evaluate(*std::get<std::unique_ptr<Expr>>(result), cellValue), value);
}

// roundHalfAway with a digit count, where negative counts round to tens and beyond.
void TstPlanningFormula::roundsAsSpreadsheets_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits");
    QTest::addColumn<double>("rounded");

    QTest::newRow("2.675 is 2.68, not binary's 2.67") << 2.675 << 2 << 2.68;
    QTest::newRow("1.005") << 1.005 << 2 << 1.01;
    QTest::newRow("0.285") << 0.285 << 2 << 0.29;
    QTest::newRow("negative half") << -0.5 << 0 << -1.0;
    QTest::newRow("below half") << 0.4 << 0 << 0.0;
    // 9.995 carries through every digit to 10.
    QTest::newRow("carry into a new digit") << 9.995 << 2 << 10.0;
    QTest::newRow("tens") << 15.0 << -1 << 20.0;
    // 1e300 has no digits after the point to round, so it comes back unchanged.
    QTest::newRow("more digits than held") << 1e300 << 2 << 1e300;
    QTest::newRow("all digits dropped") << 0.0004 << 2 << 0.0;
    QTest::newRow("kopecks of a tax") << 59523.809523809527 << 2 << 59523.81;
}

void TstPlanningFormula::roundsAsSpreadsheets()
{
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(double, rounded);
    QCOMPARE(roundHalfAway(value, digits), rounded);
}

void TstPlanningFormula::relocated_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<QString>("moved");

    // A shift of one row and one column moves only the parts without "$": C$3 moves its column to
    // D$3, and $D4 moves its row to $D5.
    QTest::newRow("relative moves, $ stays") << "A1+$B$2+C$3+$D4" << 1 << 1 << "=B2+$B$2+D$3+$D5";
    QTest::newRow("range moves") << "СУММ(A1:B2;$A$1:A2)" << 2 << 0 << "=СУММ(A3:B4;$A$1:A4)";
    QTest::newRow("other sheet moves too") << "'Другой лист'!A1*2" << 1 << 1 << "='Другой лист'!B2*2";
    // A1 moved up one row has no cell to point to, so it is written as the Russian reference
    // error.
    QTest::newRow("off the sheet is a reference error") << "A1*2" << -1 << 0 << "=#ССЫЛКА!*2";
    QTest::newRow("numbers as written") << "A1*0,5" << 0 << 1 << "=B1*0,5";
}

// relocate changes the tree in place. The moved text, without its "=", must parse again.
void TstPlanningFormula::relocated()
{
    QFETCH(QString, formula);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(QString, moved);
    auto result = parse(formula);
    QVERIFY(std::holds_alternative<std::unique_ptr<Expr>>(result));
    Expr &e = *std::get<std::unique_ptr<Expr>>(result);
    relocate(e, rows, cols);
    QCOMPARE(formulaText(e, sheetName, Notation::User), moved);
    // What is written reads again.
    QVERIFY(std::holds_alternative<std::unique_ptr<Expr>>(parse(moved.mid(1))));
}

void TstPlanningFormula::written()
{
    QFETCH(QString, formula);
    QFETCH(QString, written);
    auto result = parse(formula);
    if (written.isEmpty()) {
        // A sheet name with blanks must be quoted: unquoted, it does not read.
        QVERIFY(std::holds_alternative<FormulaError>(result));
        return;
    }
    QVERIFY(std::holds_alternative<std::unique_ptr<Expr>>(result));
    // Without a notation argument formulaText writes the default, English form.
    QCOMPARE(formulaText(*std::get<std::unique_ptr<Expr>>(result), sheetName), written);
}

void TstPlanningFormula::deepNestingIsRefusedNotACrash()
{
    // 300 nested brackets, 300 unary minuses and a chain of 4201 terms must each be refused by the
    // parser.
    const QString deep = QString(300, u'(') + u'1' + QString(300, u')');
    QVERIFY(std::holds_alternative<FormulaError>(parse(deep)));
    const QString minus = QString(300, u'-') + u'1';
    QVERIFY(std::holds_alternative<FormulaError>(parse(minus)));
    QString longChain = QStringLiteral("1");
    for (int i = 0; i < 4200; ++i)
        longChain += QStringLiteral("+1");
    QVERIFY(std::holds_alternative<FormulaError>(parse(longChain)));
    // Within the limits a long chain computes.
    QString chain = QStringLiteral("1");
    // 2001 terms lie within the limits, and their sum is 2001.
    for (int i = 0; i < 2000; ++i)
        chain += QStringLiteral("+1");
    auto result = parse(chain);
    QVERIFY(std::holds_alternative<std::unique_ptr<Expr>>(result));
    QCOMPARE(Evaluator::evaluate(*std::get<std::unique_ptr<Expr>>(result), cellValue).number(), 2001.0);
}

void TstPlanningFormula::timesAndDivideGroupFromTheLeft()
{
    // (49*1)/49 is exactly 1; 49*(1/49) is not, in binary. Spreadsheets
    // compute a*b/c as (a*b)/c, so the figures must too (QCOMPARE on doubles
    // would not tell them apart).
    auto result = parse(QStringLiteral("49*1/49"));
    QVERIFY(std::holds_alternative<std::unique_ptr<Expr>>(result));
    const double v = Evaluator::evaluate(*std::get<std::unique_ptr<Expr>>(result), cellValue).number();
    // On failure the result is printed with 17 digits, enough to show how far it is from 1.
    QVERIFY2(v == 1.0, qPrintable(QString::number(v, 'g', 17)));
    // The other grouping must really differ, or the test could not tell the two apart.
    QVERIFY(49.0 * (1.0 / 49.0) != 1.0);
}

TARVO_TEST_CUSTOM_MAIN
{
    // Texts joined from numbers follow the locale, Russian here.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    TstPlanningFormula test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_planning_formula.moc"

