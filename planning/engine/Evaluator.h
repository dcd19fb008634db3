#pragma once

#include "planning/engine/Expr.h"
#include "planning/engine/Value.h"

#include <functional>

namespace tarvo::planning {

// Computes a formula. An empty cell counts as 0, a text in arithmetic gives
// #VALUE!, a division by zero #DIV/0!, a result beyond the range of numbers
// #NUM!, an unresolved reference #REF!. An operator given an error returns
// it (the left operand's first), so errors reach every dependent formula.
// A formula that only names an empty cell gives 0.
class Evaluator
{
public:
    using CellValueOf = std::function<Value(const CellRef &)>;

    static Value evaluate(const Expr &expr, const CellValueOf &cellValue);
};

} // namespace tarvo::planning
