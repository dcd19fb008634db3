#pragma once

#include <QString>

#include <variant>

namespace tarvo::planning {

// The error values a cell can hold. An error is a value like any other: it
// flows into every formula that reads the cell.
enum class ErrorCode {
    Div0,     // a division by zero
    Value,    // arithmetic on a text, a range where one value is wanted
    Ref,      // a reference to a sheet the workbook does not have, or off the sheet
    Num,      // a result too large to hold, or no number at all
    Name,     // a name that is neither a function nor a cell
    Circular, // the cell depends on its own value
};

// How the error shows in the window, as a Russian spreadsheet shows it:
// "#ДЕЛ/0!", "#ЗНАЧ!", "#ССЫЛКА!", "#ЧИСЛО!", "#ИМЯ?" and, for a reference
// cycle, "#ЦИКЛ!".
QString errorText(ErrorCode code);
// The error's code in files: "#DIV/0!", "#VALUE!", "#REF!", "#NUM!",
// "#NAME?"; a cycle, which files have no code for, as "#VALUE!".
QString errorCode(ErrorCode code);
// A sentence for the cell's tool tip.
QString errorDescription(ErrorCode code);
// Reads an error as written in a formula, in either language ("#ДЕЛ/0!",
// "#DIV/0!", letter case ignored).
bool readError(const QString &text, ErrorCode &code);

// The value of a cell: nothing, a number, a text, a truth value (the result
// of a comparison) or an error.
class Value
{
public:
    Value() = default;
    Value(double number) : m_data(number) {}
    Value(const QString &text) : m_data(text) {}
    Value(ErrorCode error) : m_data(error) {}
    static Value boolean(bool truth)
    {
        Value v;
        v.m_data = truth;
        return v;
    }

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isNumber() const { return std::holds_alternative<double>(m_data); }
    bool isText() const { return std::holds_alternative<QString>(m_data); }
    bool isBoolean() const { return std::holds_alternative<bool>(m_data); }
    bool isError() const { return std::holds_alternative<ErrorCode>(m_data); }

    // The number; 0 for anything else.
    double number() const { return isNumber() ? std::get<double>(m_data) : 0.0; }
    QString text() const { return isText() ? std::get<QString>(m_data) : QString(); }
    bool truth() const { return isBoolean() && std::get<bool>(m_data); }
    ErrorCode error() const { return isError() ? std::get<ErrorCode>(m_data) : ErrorCode::Value; }

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::variant<std::monostate, double, QString, ErrorCode, bool> m_data;
};

// How a truth value shows: "ИСТИНА" or "ЛОЖЬ".
QString booleanText(bool truth);

} // namespace tarvo::planning
