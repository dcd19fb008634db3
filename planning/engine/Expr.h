#pragma once

#include "planning/engine/CellRef.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarvo::planning {

// A parsed formula. References are resolved to the sheet's index when the
// formula is read; a reference to a sheet the workbook lacks stays unresolved
// and evaluates to #REF!.
struct Expr
{
    enum class Kind { Number, Reference, Paren, Negate, Plus, Percent, Add, Subtract, Multiply, Divide };

    Kind kind = Kind::Number;

    double number = 0.0;
    QString literal; // the number as written, with a decimal point

    CellRef ref;
    bool resolved = true;  // false: the sheet does not exist
    bool hasSheet = false; // the reference named its sheet
    QString sheet;         // the sheet as written
    bool colAbsolute = false;
    bool rowAbsolute = false;

    std::unique_ptr<Expr> left;  // the operand of a unary operator or brackets
    std::unique_ptr<Expr> right;
};

// The name of a sheet by its index, for writing references back.
using SheetNameOf = std::function<QString(int)>;

// The formula with its "=" in the notation every spreadsheet program reads:
// decimal points, sheet names in quotes, brackets where the user put them.
QString formulaText(const Expr &expr, const SheetNameOf &sheetName);

// Every resolved cell the formula reads, each once.
QList<CellRef> references(const Expr &expr);

} // namespace tarvo::planning
