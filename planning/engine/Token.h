#pragma once

#include "planning/engine/CellRef.h"
#include "planning/engine/Value.h"

#include <QString>

namespace tarvo::planning {

// One piece of a formula.
struct Token
{
    enum class Type {
        Number,
        String,    // text in double quotes
        Error,     // an error value written out: #ДЕЛ/0!, #REF!...
        Reference, // a cell, or a range of cells when `isRange`
        Name,      // a function's name (before "("), or another word
        Plus,
        Minus,
        Star,
        Slash,
        Caret,
        Ampersand,
        Percent,
        Equal,
        NotEqual,
        Less,
        Greater,
        LessEqual,
        GreaterEqual,
        LParen,
        RParen,
        Separator, // ";" between arguments (or "," where it is no decimal comma)
        End
    };

    Type type = Type::End;
    qsizetype position = 0; // where it starts in the formula text
    QString text;           // as written

    // Number: the value and its literal with a decimal point.
    double number = 0.0;
    QString literal;

    // String: the text without its quotes. Error: the error.
    QString string;
    ErrorCode error = ErrorCode::Value;

    // Reference: the sheet as written (empty without one) and the cell; a
    // range also has its last cell.
    QString sheet;
    bool hasSheet = false;
    CellPos cell;
    bool colAbsolute = false;
    bool rowAbsolute = false;
    bool isRange = false;
    CellPos last;
    bool lastColAbsolute = false;
    bool lastRowAbsolute = false;
};

// A fault in a formula the user typed, with where it was found.
struct FormulaError
{
    qsizetype position = 0;
    QString message;
};

} // namespace tarvo::planning
