/*
 * Evaluates a parsed formula tree. evaluate builds a Computation that holds references to the
 * caller's cell and range callbacks and runs eval on the root. eval dispatches on the node kind to
 * comparison, arithmetic or call, and these recurse back into eval for their operands. The helpers
 * number, operand, textOf and compare turn raw values into the forms each operator needs. A
 * Computation only borrows the callbacks, so it must not outlive the evaluate call.
 */
#include "planning/engine/Evaluator.h"

#include "planning/engine/NumberFormat.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvo::planning {

namespace {

Value number(double x)
{
    // Infinities and NaN become the Num error. Since -0.0 == 0.0 is true, a negative zero comes
    // back as a plain 0.0.
    if (!std::isfinite(x))
        return ErrorCode::Num;
    return x == 0.0 ? 0.0 : x; // no negative zero
}

// The operand of arithmetic: a number or the error to pass on.
Value operand(const Value &v)
{
    // Empty becomes 0 and a truth value becomes 1 or 0. A text becomes the Value error. Numbers
    // and errors pass through unchanged, and every caller checks isError before it reads number().
    if (v.isEmpty())
        return 0.0;
    if (v.isBoolean())
        return v.truth() ? 1.0 : 0.0;
    if (v.isText())
        return ErrorCode::Value;
    return v;
}

// A value as a text, for &: numbers in the general format of the locale.
QString textOf(const Value &v)
{
    // Numbers are written to 15 significant digits in the application's default QLocale, not in
    // the locale of the caller.
    if (v.isNumber())
        return NumberFormat::general(v.number(), 15, QLocale());
    if (v.isBoolean())
        return booleanText(v.truth());
    return v.text();
}

// Orders values as spreadsheets compare them: <0, 0, >0.
int compare(Value a, Value b)
{
    // An empty side takes the empty form of the other side's kind, so empty against "a" compares
    // "" with "a". When both sides are empty, a becomes 0.0, then b becomes 0.0 because a is now a
    // number, and the two are equal.
    if (a.isEmpty())
        a = b.isText() ? Value(QString()) : b.isBoolean() ? Value::boolean(false) : Value(0.0);
    if (b.isEmpty())
        b = a.isText() ? Value(QString()) : a.isBoolean() ? Value::boolean(false) : Value(0.0);
    // Values of different kinds are ordered by kind before their contents are looked at: numbers,
    // then texts, then truth values.
    auto rank = [](const Value &v) { return v.isNumber() ? 0 : v.isText() ? 1 : 2; };
    if (rank(a) != rank(b))
        return rank(a) < rank(b) ? -1 : 1;
    if (a.isNumber()) {
        // Equal to 15 significant digits is equal, as in spreadsheets: 0.1+0.2
        // equals 0.3.
        const double x = a.number();
        const double y = b.number();
        // The tolerance is relative. For 0.1+0.2 = 0.30000000000000004 against 0.3, the difference
        // is about 5.5e-17, which is below 3e-16, so the two compare equal.
        if (std::fabs(x - y) <= 1e-15 * std::max(std::fabs(x), std::fabs(y)))
            return 0;
        return x < y ? -1 : 1;
    }
    if (a.isText())
        return a.text().compare(b.text(), Qt::CaseInsensitive);
    // With truth values, false sorts before true.
    return int(a.truth()) - int(b.truth());
}

class Computation
{
public:
    Computation(const Evaluator::CellValueOf &cellValue, const Evaluator::RangeValuesOf &rangeValues)
        : m_cellValue(cellValue), m_rangeValues(rangeValues)
    {
    }

    Value eval(const Expr &e) const
    {
        switch (e.kind) {
        case Expr::Kind::Number:
            return number(e.number);
        case Expr::Kind::String:
            return e.string;
        case Expr::Kind::Boolean:
            // A truth value is stored in the number field, where any non-zero value means true.
            return Value::boolean(e.number != 0.0);
        case Expr::Kind::Error:
            return e.error;
        case Expr::Kind::Name:
            return ErrorCode::Name;
        case Expr::Kind::Reference:
            if (!e.resolved)
                return ErrorCode::Ref;
            return m_cellValue(e.ref);
        case Expr::Kind::Range:
            // A range can only be used inside a function's argument list. Used bare, a resolved
            // range gives Value and an unresolved one gives Ref.
            return e.resolved ? ErrorCode::Value : ErrorCode::Ref;
        case Expr::Kind::Function:
            return call(e);
        case Expr::Kind::Paren:
        case Expr::Kind::Plus:
            return eval(*e.left);
        case Expr::Kind::Negate:
        case Expr::Kind::Percent: {
            const Value v = operand(eval(*e.left));
            if (v.isError())
                return v;
            return number(e.kind == Expr::Kind::Negate ? -v.number() : v.number() / 100.0);
        }
        case Expr::Kind::Concat: {
            const Value a = eval(*e.left);
            const Value b = eval(*e.right);
            // Both sides are evaluated before either is checked for an error, so when both fail
            // the left side's error is the one returned.
            if (a.isError())
                return a;
            if (b.isError())
                return b;
            return textOf(a) + textOf(b);
        }
        case Expr::Kind::Equal:
        case Expr::Kind::NotEqual:
        case Expr::Kind::Less:
        case Expr::Kind::Greater:
        case Expr::Kind::LessEqual:
        case Expr::Kind::GreaterEqual:
            return comparison(e);
        default:
            return arithmetic(e);
        }
    }

private:
    Value comparison(const Expr &e) const
    {
        const Value a = eval(*e.left);
        const Value b = eval(*e.right);
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        const int order = compare(a, b);
        switch (e.kind) {
        case Expr::Kind::Equal: return Value::boolean(order == 0);
        case Expr::Kind::NotEqual: return Value::boolean(order != 0);
        case Expr::Kind::Less: return Value::boolean(order < 0);
        case Expr::Kind::Greater: return Value::boolean(order > 0);
        case Expr::Kind::LessEqual: return Value::boolean(order <= 0);
        default: return Value::boolean(order >= 0);
        }
    }

    Value arithmetic(const Expr &e) const
    {
        const Value a = operand(eval(*e.left));
        const Value b = operand(eval(*e.right));
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        const double x = a.number();
        const double y = b.number();
        switch (e.kind) {
        case Expr::Kind::Add:
            return number(x + y);
        case Expr::Kind::Subtract:
            return number(x - y);
        case Expr::Kind::Multiply:
            return number(x * y);
        case Expr::Kind::Power:
            // 0^0 gives Num and 0 raised to a negative power gives Div0. Any other result that is
            // not finite, such as (-8)^0.5 = NaN, becomes Num through number().
            if (x == 0.0 && y == 0.0)
                return ErrorCode::Num;
            if (x == 0.0 && y < 0.0)
                return ErrorCode::Div0;
            return number(std::pow(x, y));
        default:
            // The default branch handles Divide.
            if (y == 0.0)
                return ErrorCode::Div0;
            return number(x / y);
        }
    }

    QList<Value> rangeValues(const Expr &e) const
    {
        // The corners are put in order, so B5:A1 is read as A1:B5.
        const SheetRange range{e.ref.sheet,
                               {{std::min(e.ref.row, e.last.row), std::min(e.ref.col, e.last.col)},
                                {std::max(e.ref.row, e.last.row), std::max(e.ref.col, e.last.col)}}};
        // When a range callback is given, it supplies the values. Otherwise every cell of the
        // rectangle is asked for one by one: A1:C3 makes nine calls.
        if (m_rangeValues)
            return m_rangeValues(range);
        QList<Value> values;
        for (int r = range.cells.first.row; r <= range.cells.last.row; ++r) {
            for (int c = range.cells.first.col; c <= range.cells.last.col; ++c)
                values.append(m_cellValue({range.sheet, r, c}));
        }
        return values;
    }

    // The numbers of the arguments of СУММ, МИН, МАКС, СРЗНАЧ, or the first
    // error met.
    Value numbers(const Expr &call, QList<double> &out) const
    {
        for (const auto &arg : call.args) {
            // Values that come from a cell or a range count only when they are numbers; texts,
            // truth values and empties there are skipped. An argument given directly counts a
            // truth value as 1 or 0 and fails on a text.
            const bool referenced = arg->kind == Expr::Kind::Range || arg->kind == Expr::Kind::Reference;
            QList<Value> values;
            // An unresolved range goes through eval instead, which turns it into the Ref error.
            if (arg->kind == Expr::Kind::Range && arg->resolved)
                values = rangeValues(*arg);
            else
                values.append(eval(*arg));
            for (const Value &v : std::as_const(values)) {
                if (v.isError())
                    return v;
                if (v.isNumber())
                    out.append(v.number());
                else if (!referenced && v.isBoolean())
                    out.append(v.truth() ? 1.0 : 0.0);
                else if (!referenced && v.isText())
                    return ErrorCode::Value;
            }
        }
        return Value();
    }

    Value call(const Expr &e) const
    {
        switch (e.function) {
        case Function::Unknown:
            return ErrorCode::Name;
        case Function::Sum:
        case Function::Min:
        case Function::Max:
        case Function::Average: {
            QList<double> values;
            if (const Value failed = numbers(e, values); failed.isError())
                return failed;
            if (e.function == Function::Sum || e.function == Function::Average) {
                double total = 0.0;
                for (double v : std::as_const(values))
                    total += v;
                if (e.function == Function::Sum)
                    return number(total);
                // The sum of no numbers is 0, but the average of no numbers is Div0.
                if (values.isEmpty())
                    return ErrorCode::Div0;
                return number(total / double(values.size()));
            }
            // MIN and MAX of no numbers give 0.
            if (values.isEmpty())
                return 0.0;
            return e.function == Function::Min ? *std::min_element(values.cbegin(), values.cend())
                                               : *std::max_element(values.cbegin(), values.cend());
        }
        case Function::Round: {
            const Value x = operand(eval(*e.args[0]));
            const Value digits = operand(eval(*e.args[1]));
            if (x.isError())
                return x;
            if (digits.isError())
                return digits;
            // The digit count is clamped to ±400 and truncated toward zero, so 2.7 means 2, -1.5
            // means -1 and 1e9 means 400.
            const double d = std::trunc(std::clamp(digits.number(), -400.0, 400.0));
            return number(roundHalfAway(x.number(), int(d)));
        }
        case Function::Abs: {
            const Value x = operand(eval(*e.args[0]));
            return x.isError() ? x : number(std::fabs(x.number()));
        }
        case Function::If: {
            const Value condition = eval(*e.args[0]);
            if (condition.isError())
                return condition;
            if (condition.isText())
                return ErrorCode::Value;
            // A number is true when it is non-zero.
            const bool truth = condition.isBoolean() ? condition.truth() : condition.number() != 0.0;
            // When the condition is false and there is no third argument, the result is FALSE.
            if (!truth && e.args.size() < 3)
                return Value::boolean(false);
            // Only the chosen branch is evaluated, so an error in the branch not taken has no
            // effect.
            const Value chosen = eval(*e.args[truth ? 1 : 2]);
            return chosen.isEmpty() ? Value(0.0) : chosen;
        }
        }
        // Reached for any function value that the switch above does not list.
        return ErrorCode::Name;
    }

    // These are references to the callbacks owned by evaluate's caller.
    const Evaluator::CellValueOf &m_cellValue;
    const Evaluator::RangeValuesOf &m_rangeValues;
};

} // namespace

Value Evaluator::evaluate(const Expr &expr, const CellValueOf &cellValue, const RangeValuesOf &rangeValues)
{
    const Value v = Computation(cellValue, rangeValues).eval(expr);
    // A formula that only names an empty cell, such as =A1, gives 0 here rather than empty.
    return v.isEmpty() ? Value(0.0) : v;
}

} // namespace tarvo::planning
