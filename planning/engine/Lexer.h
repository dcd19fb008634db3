#pragma once

#include "planning/engine/Token.h"

#include <QList>
#include <QStringView>

#include <variant>

namespace tarvo::planning {

// Splits a formula (the text after its "=") into numbers, cell references
// with or without a sheet ("C5", "$C$5", "Дано!C5", "'Требуется определить'!D3"),
// the operators + - * / %, and brackets. Blanks between pieces are skipped.
// A number may carry a decimal point or a decimal comma and an exponent.
// The list ends with an End token.
class Lexer
{
public:
    using Result = std::variant<QList<Token>, FormulaError>;
    static Result tokenize(QStringView formula);
};

} // namespace tarvo::planning
