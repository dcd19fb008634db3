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
// Precedence from loose to tight: + and - (binary); * and /; unary - and +;
// the postfix percent; numbers, references and brackets. Operators of one
// level group from the left, so a*b/c is (a*b)/c.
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
