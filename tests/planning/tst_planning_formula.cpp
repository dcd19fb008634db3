#include "planning/engine/Evaluator.h"
#include "planning/engine/Lexer.h"
#include "planning/engine/Parser.h"

#include <QTest>

#include <cmath>

using namespace tarvo::planning;

Q_DECLARE_METATYPE(tarvo::planning::ErrorCode)

// Formulas read and computed against a small fixed set of cells on two
// sheets, "Лист" (index 0, where the formulas stand) and "Другой лист".
namespace {

std::optional<int> sheetIndex(const QString &name)
{
    if (name.compare(QStringLiteral("Лист"), Qt::CaseInsensitive) == 0)
        return 0;
    if (name.compare(QStringLiteral("Другой лист"), Qt::CaseInsensitive) == 0)
        return 1;
    return std::nullopt;
}

QString sheetName(int index)
{
    return index == 0 ? QStringLiteral("Лист") : QStringLiteral("Другой лист");
}

// A1 = 2, A2 = 4, A3 = 0, A4 = "текст", A5 = #DIV/0!, others empty;
// on "Другой лист" A1 = 10.
Value cellValue(const CellRef &ref)
{
    if (ref.sheet == 1)
        return ref.row == 0 && ref.col == 0 ? Value(10.0) : Value();
    if (ref.col != 0)
        return Value();
    switch (ref.row) {
    case 0: return 2.0;
    case 1: return 4.0;
    case 2: return 0.0;
    case 3: return QStringLiteral("текст");
    case 4: return ErrorCode::Div0;
    default: return Value();
    }
}

Parser::Result parse(const QString &formula)
{
    return Parser::parse(formula, 0, sheetIndex);
}

// Token types in one letter each: n number, r reference, + - * / %, ( ).
QString typeString(const QList<Token> &tokens)
{
    QString out;
    for (const Token &t : tokens) {
        switch (t.type) {
        case Token::Type::Number: out += u'n'; break;
        case Token::Type::Reference: out += u'r'; break;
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
    void deepNestingIsRefusedNotACrash();
    void timesAndDivideGroupFromTheLeft();
};

void TstPlanningFormula::tokens_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("types");

    QTest::newRow("quoted sheets") << "('Расчет'!D3/'Дано'!C7)*'Дано'!C6" << "(r/r)*r";
    QTest::newRow("percent") << "(D38*C24)/100%" << "(r*r)/n%";
    QTest::newRow("blanks") << " A1 +  2 " << "r+n";
    QTest::newRow("unary chain") << "--1" << "--n";
    QTest::newRow("exponent") << "1.5E-3*A1" << "n*r";
    QTest::newRow("unquoted sheet") << "Дано!C5-1" << "r-n";
}

void TstPlanningFormula::tokens()
{
    QFETCH(QString, formula);
    QFETCH(QString, types);
    const auto result = Lexer::tokenize(formula);
    QVERIFY(std::holds_alternative<QList<Token>>(result));
    QCOMPARE(typeString(std::get<QList<Token>>(result)), types);
}

void TstPlanningFormula::references_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");

    QTest::newRow("own sheet") << "D38" << 0 << 37 << 3;
    QTest::newRow("absolute") << "$C$24" << 0 << 23 << 2;
    QTest::newRow("lower case") << "c5" << 0 << 4 << 2;
    QTest::newRow("quoted sheet with a blank") << "'Другой лист'!AB12" << 1 << 11 << 27;
    QTest::newRow("sheet in other case") << "'лИСТ'!A1" << 0 << 0 << 0;
    QTest::newRow("last cell") << "XFD1048576" << 0 << 1048575 << 16383;
}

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
    QTest::newRow("double percent") << "A2%%" << 0.0004;
    QTest::newRow("percent binds before times") << "A2*50%" << 2.0;
    QTest::newRow("times before plus") << "1+A1*3" << 7.0;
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
    QTest::newRow("other sheet") << "'Другой лист'!A1/A1" << 5.0;
    QTest::newRow("decimal comma") << "A1*0,5" << 1.0;
    QTest::newRow("exponent") << "2E3/A1" << 1000.0;
    QTest::newRow("sales tax in revenue") << "(7500000*5%)/(100%+5%)" << 357142.85714285716;
    QTest::newRow("zero divided") << "A3/A1" << 0.0;
}

void TstPlanningFormula::numbers()
{
    QFETCH(QString, formula);
    QFETCH(double, value);
    auto result = parse(formula);
    QVERIFY2(std::holds_alternative<std::unique_ptr<Expr>>(result),
             qPrintable(std::holds_alternative<FormulaError>(result) ? std::get<FormulaError>(result).message : QString()));
    const Value v = Evaluator::evaluate(*std::get<std::unique_ptr<Expr>>(result), cellValue);
    QVERIFY(v.isNumber());
    QCOMPARE(v.number(), value);
    QVERIFY(!std::signbit(v.number()) || v.number() != 0.0);
}

void TstPlanningFormula::errors_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<ErrorCode>("error");

    QTest::newRow("divide by zero") << "A1/0" << ErrorCode::Div0;
    QTest::newRow("divide by a zero cell") << "A1/A3" << ErrorCode::Div0;
    QTest::newRow("divide by an empty cell") << "A1/B9" << ErrorCode::Div0;
    QTest::newRow("divide by a computed zero") << "(2*3)/(6-2*3)" << ErrorCode::Div0;
    QTest::newRow("divide by zero percent") << "1/0%" << ErrorCode::Div0;
    QTest::newRow("error passes through plus") << "A5+1" << ErrorCode::Div0;
    QTest::newRow("error passes through minus and percent") << "-A5%" << ErrorCode::Div0;
    QTest::newRow("left error first") << "A5+A4" << ErrorCode::Div0;
    QTest::newRow("text in arithmetic") << "A4*2" << ErrorCode::Value;
    QTest::newRow("text before a division by zero") << "A4/0" << ErrorCode::Value;
    QTest::newRow("missing sheet") << "'Нет такого'!A1+1" << ErrorCode::Ref;
    QTest::newRow("overflow") << "1E308*10" << ErrorCode::Num;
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
    QTest::newRow("function") << "SUM(A1)" << 0;
    QTest::newRow("unknown character") << "A1^2" << 2;
    QTest::newRow("unclosed quote") << "'Лист!A1" << 0;
    QTest::newRow("sheet without a cell") << "'Лист'!" << 7;
    QTest::newRow("column past XFD") << "XFE1" << 0;
    QTest::newRow("row zero") << "A0" << 0;
    QTest::newRow("number run into letters") << "12AB" << 0;
    QTest::newRow("percent alone") << "%" << 0;
}

void TstPlanningFormula::refused()
{
    QFETCH(QString, formula);
    QFETCH(int, position);
    auto result = parse(formula);
    QVERIFY(std::holds_alternative<FormulaError>(result));
    const FormulaError &e = std::get<FormulaError>(result);
    QCOMPARE(int(e.position), position);
    QVERIFY(!e.message.isEmpty());
}

void TstPlanningFormula::written_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("written");

    QTest::newRow("as typed") << "('Другой лист'!A1/A7)*$B$2" << "=('Другой лист'!A1/A7)*$B$2";
    QTest::newRow("blanks dropped") << " A1 +  2 " << "=A1+2";
    QTest::newRow("unquoted sheet with a blank does not read") << "другой лист!A1" << "";
    QTest::newRow("unquoted sheet gets quotes and its own case") << "лист!A1*2" << "='Лист'!A1*2";
    QTest::newRow("decimal comma becomes a point") << "A1*0,5" << "=A1*0.5";
    QTest::newRow("percent and unary") << "-(D38*C24)/100%" << "=-(D38*C24)/100%";
    QTest::newRow("missing sheet kept") << "'Нет такого'!A1" << "='Нет такого'!A1";
    QTest::newRow("quote in a sheet name") << "'Нет '' такого'!A1" << "='Нет '' такого'!A1";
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
    QCOMPARE(formulaText(*std::get<std::unique_ptr<Expr>>(result), sheetName), written);
}

void TstPlanningFormula::deepNestingIsRefusedNotACrash()
{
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
    QVERIFY2(v == 1.0, qPrintable(QString::number(v, 'g', 17)));
    QVERIFY(49.0 * (1.0 / 49.0) != 1.0);
}

QTEST_APPLESS_MAIN(TstPlanningFormula)
#include "tst_planning_formula.moc"

