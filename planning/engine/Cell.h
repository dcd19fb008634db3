#pragma once

#include "planning/engine/CellRef.h"
#include "planning/engine/Expr.h"
#include "planning/engine/Value.h"

#include <QList>
#include <QString>

#include <memory>

namespace tarvo::planning {

// What a cell holds and its current value.
struct Cell
{
    enum class Kind { Empty, Number, Text, Formula };

    Kind kind = Kind::Empty;
    double number = 0.0;
    QString text;                      // the text, or the formula as written with its "="
    std::shared_ptr<const Expr> expr;  // the formula, read
    QList<CellRef> precedents;         // the cells the formula reads
    QList<SheetRange> ranges;          // the ranges the formula reads
    Value value;
};

// What a cell holds, without its value: enough to put it back (undo) or
// to carry it elsewhere (copy).
struct CellContent
{
    Cell::Kind kind = Cell::Kind::Empty;
    double number = 0.0;
    QString text; // the text, or the formula as written with its "="

    friend bool operator==(const CellContent &, const CellContent &) = default;
};

// How a cell shows: its number format ("0.00", "0.00%", "#,##0.00"...,
// empty for the general format) and whether it is bold.
struct CellStyle
{
    QString format;
    bool bold = false;

    friend bool operator==(const CellStyle &, const CellStyle &) = default;
};

// A text box floating over a range of cells.
struct TextBox
{
    QString text; // lines separated by "\n"
    CellRange cells;
};

} // namespace tarvo::planning
