#pragma once

#include "planning/engine/CellRef.h"
#include "planning/engine/Functions.h"
#include "planning/engine/Value.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tarvo::planning {

// A parsed formula. References are resolved to the sheet's index when the
// formula is read; a reference to a sheet the workbook lacks stays unresolved
// and evaluates to #ССЫЛКА!.
struct Expr
{
    enum class Kind {
        Number,
        String,
        Boolean,
        Error,
        Reference,
        Range,
        Name,     // a word that names nothing: #ИМЯ?
        Function, // a call: `function` (Unknown gives #ИМЯ?), `name` as written, `args`
        Paren,
        Negate,
        Plus,
        Percent,
        Add,
        Subtract,
        Multiply,
        Divide,
        Power,
        Concat,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
    };

    Kind kind = Kind::Number;

    double number = 0.0;
    QString literal; // the number with a decimal point
    QString written; // a number, name or function as the user wrote it
    QString string;  // a text; Boolean: truth in `number` (1 or 0)
    ErrorCode error = ErrorCode::Value;

    CellRef ref;           // a cell, or a range's first cell
    CellPos last;          // a range's last cell
    bool resolved = true;  // false: the sheet does not exist
    bool hasSheet = false; // the reference named its sheet
    QString sheet;         // the sheet as written
    bool colAbsolute = false;
    bool rowAbsolute = false;
    bool lastColAbsolute = false;
    bool lastRowAbsolute = false;

    Function function = Function::Unknown;
    std::vector<std::unique_ptr<Expr>> args;

    std::unique_ptr<Expr> left; // the operand of a unary operator or brackets
    std::unique_ptr<Expr> right;

    bool isBinary() const { return left && right; }
};

// The name of a sheet by its index, for writing references back.
using SheetNameOf = std::function<QString(int)>;

// How a formula is written back.
enum class Notation {
    // As the user writes it: names and numbers as typed, ";" between arguments.
    User,
    // As files hold it: English function names, "," between arguments,
    // decimal points, the standard error codes.
    File,
};

// The formula with its "=": sheet names in quotes, brackets where the user
// put them.
QString formulaText(const Expr &expr, const SheetNameOf &sheetName, Notation notation = Notation::File);

// Every resolved single cell the formula reads, each once.
QList<CellRef> references(const Expr &expr);

// A rectangle of cells on a sheet.
struct SheetRange
{
    int sheet = 0;
    CellRange cells;

    bool contains(const CellRef &ref) const
    {
        return ref.sheet == sheet && ref.row >= cells.first.row && ref.row <= cells.last.row
               && ref.col >= cells.first.col && ref.col <= cells.last.col;
    }
    friend bool operator==(const SheetRange &a, const SheetRange &b)
    {
        return a.sheet == b.sheet && a.cells.first == b.cells.first && a.cells.last == b.cells.last;
    }
};

// Every resolved range the formula reads, corners in order.
QList<SheetRange> rangeReferences(const Expr &expr);

// Moves the relative references of a formula by `rows` and `cols`, as a
// copied formula moves with its paste; "$" parts stay. A reference moved
// off the sheet becomes the #ССЫЛКА! error.
void relocate(Expr &expr, int rows, int cols);

} // namespace tarvo::planning
