#pragma once

#include <QString>

#include <variant>

namespace tarvo::planning {

// The error values a cell can hold. An error is a value like any other: it
// flows into every formula that reads the cell.
enum class ErrorCode {
    Div0,     // a division by zero
    Value,    // arithmetic on a text
    Ref,      // a reference to a sheet the workbook does not have
    Num,      // a result too large to hold
    Circular, // the cell depends on its own value
};

// How the error shows in its cell: "#DIV/0!", "#VALUE!", "#REF!", "#NUM!"
// and, for a reference cycle, "#ЦИКЛ!".
QString errorText(ErrorCode code);
// A sentence for the cell's tool tip.
QString errorDescription(ErrorCode code);

// The value of a cell: nothing, a number, a text or an error.
class Value
{
public:
    Value() = default;
    Value(double number) : m_data(number) {}
    Value(const QString &text) : m_data(text) {}
    Value(ErrorCode error) : m_data(error) {}

    bool isEmpty() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isNumber() const { return std::holds_alternative<double>(m_data); }
    bool isText() const { return std::holds_alternative<QString>(m_data); }
    bool isError() const { return std::holds_alternative<ErrorCode>(m_data); }

    // The number; 0 for anything else.
    double number() const { return isNumber() ? std::get<double>(m_data) : 0.0; }
    QString text() const { return isText() ? std::get<QString>(m_data) : QString(); }
    ErrorCode error() const { return isError() ? std::get<ErrorCode>(m_data) : ErrorCode::Value; }

    friend bool operator==(const Value &, const Value &) = default;

private:
    std::variant<std::monostate, double, QString, ErrorCode> m_data;
};

} // namespace tarvo::planning
