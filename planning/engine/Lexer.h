#pragma once

#include "planning/engine/Token.h"

#include <QList>
#include <QStringView>

#include <variant>

namespace tarvo::planning {

// Splits a formula (the text after its "=") into numbers, texts in double
// quotes, error values, cell references and ranges with or without a sheet
// ("C5", "$C$5", "D2:D3", "Дано!C5", "'Требуется определить'!D3"), names
// (of functions when "(" follows), the operators + - * / ^ & % = <> < > <= >=,
// brackets and argument separators (";", or "," where it is no decimal
// comma). Blanks between pieces are skipped. A number may carry a decimal
// point or, after a digit, a decimal comma, and an exponent.
// The list ends with an End token.
class Lexer
{
public:
    using Result = std::variant<QList<Token>, FormulaError>;
    static Result tokenize(QStringView formula);
};

} // namespace tarvo::planning
