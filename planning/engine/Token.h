#pragma once

#include "planning/engine/CellRef.h"

#include <QString>

namespace tarvo::planning {

// One piece of a formula.
struct Token
{
    enum class Type { Number, Reference, Plus, Minus, Star, Slash, Percent, LParen, RParen, End };

    Type type = Type::End;
    qsizetype position = 0; // where it starts in the formula text
    QString text;           // as written

    // Number: the value and its literal with a decimal point.
    double number = 0.0;
    QString literal;

    // Reference: the sheet as written (empty without one) and the cell.
    QString sheet;
    bool hasSheet = false;
    CellPos cell;
    bool colAbsolute = false;
    bool rowAbsolute = false;
};

// A fault in a formula the user typed, with where it was found.
struct FormulaError
{
    qsizetype position = 0;
    QString message;
};

} // namespace tarvo::planning
