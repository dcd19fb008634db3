#pragma once

#include "planning/engine/Expr.h"
#include "planning/engine/Value.h"

#include <QList>

#include <functional>

namespace tarvo::planning {

// Computes a formula as spreadsheets do. An empty cell counts as 0 (or ""
// beside a text in a comparison), a truth value as 1 or 0; a text in
// arithmetic gives #ЗНАЧ!, a division by zero #ДЕЛ/0!, a result beyond the
// range of numbers #ЧИСЛО!, an unresolved reference #ССЫЛКА!, an unknown
// name #ИМЯ?, a range outside a function #ЗНАЧ!. An operator given an error
// returns it (the left operand's first), so errors reach every dependent
// formula. Comparisons give truth values (numbers before texts before truth
// values, numbers equal to 15 significant digits equal, texts without regard
// to letter case); & joins the values' texts.
// СУММ, МИН, МАКС and СРЗНАЧ take the numbers of their ranges and skip
// texts, truth values and empty cells there; given directly, a text is
// #ЗНАЧ!. ЕСЛИ computes only the branch it takes. A formula that only names
// an empty cell gives 0.
class Evaluator
{
public:
    using CellValueOf = std::function<Value(const CellRef &)>;
    // The values of the filled cells of a range, in any order. Without it
    // every cell of the range is asked through CellValueOf.
    using RangeValuesOf = std::function<QList<Value>(const SheetRange &)>;

    static Value evaluate(const Expr &expr, const CellValueOf &cellValue, const RangeValuesOf &rangeValues = {});
};

} // namespace tarvo::planning
