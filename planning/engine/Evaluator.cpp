#include "planning/engine/Evaluator.h"

#include <cmath>

namespace tarvo::planning {

namespace {

// The operand of arithmetic: a number or the error to pass on.
Value operand(const Value &v)
{
    if (v.isEmpty())
        return 0.0;
    if (v.isText())
        return ErrorCode::Value;
    return v;
}

Value number(double x)
{
    if (!std::isfinite(x))
        return ErrorCode::Num;
    return x == 0.0 ? 0.0 : x; // no negative zero
}

Value eval(const Expr &e, const Evaluator::CellValueOf &cellValue)
{
    switch (e.kind) {
    case Expr::Kind::Number:
        return number(e.number);
    case Expr::Kind::Reference:
        if (!e.resolved)
            return ErrorCode::Ref;
        return cellValue(e.ref);
    case Expr::Kind::Paren:
    case Expr::Kind::Plus:
        return eval(*e.left, cellValue);
    case Expr::Kind::Negate:
    case Expr::Kind::Percent: {
        const Value v = operand(eval(*e.left, cellValue));
        if (v.isError())
            return v;
        return number(e.kind == Expr::Kind::Negate ? -v.number() : v.number() / 100.0);
    }
    case Expr::Kind::Add:
    case Expr::Kind::Subtract:
    case Expr::Kind::Multiply:
    case Expr::Kind::Divide: {
        const Value a = operand(eval(*e.left, cellValue));
        const Value b = operand(eval(*e.right, cellValue));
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
        default:
            if (y == 0.0)
                return ErrorCode::Div0;
            return number(x / y);
        }
    }
    }
    return ErrorCode::Value;
}

} // namespace

Value Evaluator::evaluate(const Expr &expr, const CellValueOf &cellValue)
{
    const Value v = eval(expr, cellValue);
    return v.isEmpty() ? Value(0.0) : v;
}

} // namespace tarvo::planning
