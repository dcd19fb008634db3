#pragma once

#include "planning/engine/Expr.h"
#include "planning/engine/Token.h"

#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tarvo::planning {

// Reads a formula (the text after its "=") into an expression tree.
// Precedence from loose to tight, as in spreadsheets: comparisons; &; + and -
// (binary); * and /; ^; unary - and + (so -2^2 is 4); the postfix percent;
// numbers, texts, references, ranges, function calls and brackets.
// Operators of one level group from the left, so a*b/c is (a*b)/c and
// 2^3^2 is 64. A call of a known function with the wrong number of
// arguments is refused; an unknown name is read and gives #ИМЯ?.
class Parser
{
public:
    // The index of a sheet by its name (letter case ignored), nullopt when
    // the workbook has no such sheet.
    using SheetIndexOf = std::function<std::optional<int>(const QString &)>;
    using Result = std::variant<std::unique_ptr<Expr>, FormulaError>;

    // `sheet` is the sheet the formula stands on: a reference without a
    // sheet name means a cell of it.
    static Result parse(QStringView formula, int sheet, const SheetIndexOf &sheetIndex);
};

} // namespace tarvo::planning
