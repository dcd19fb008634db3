/*
 * Maps each error code to its shown name and its file code through one table, reads either of
 * those names back into a code, and gives the tool-tip sentence for each error and the text of a
 * truth value.
 */
#include "planning/engine/Value.h"

namespace tarvo::planning {

namespace {

struct ErrorNames
{
    ErrorCode code;
    const char16_t *russian;
    const char16_t *english;
};

// One row per error code, holding the shown name and the file code; namesOf() and readError() both
// walk this table in order.
constexpr ErrorNames Names[] = {
    {ErrorCode::Div0, u"#ДЕЛ/0!", u"#DIV/0!"},   {ErrorCode::Value, u"#ЗНАЧ!", u"#VALUE!"},
    {ErrorCode::Ref, u"#ССЫЛКА!", u"#REF!"},     {ErrorCode::Num, u"#ЧИСЛО!", u"#NUM!"},
    {ErrorCode::Name, u"#ИМЯ?", u"#NAME?"},      {ErrorCode::Circular, u"#ЦИКЛ!", u"#VALUE!"},
};

const ErrorNames &namesOf(ErrorCode code)
{
    for (const ErrorNames &n : Names) {
        if (n.code == code)
            return n;
    }
    // A code with no row falls back to the Value row.
    return Names[1];
}

} // namespace

QString errorText(ErrorCode code)
{
    return QString::fromUtf16(namesOf(code).russian);
}

QString errorCode(ErrorCode code)
{
    return QString::fromUtf16(namesOf(code).english);
}

bool readError(const QString &text, ErrorCode &code)
{
    for (const ErrorNames &n : Names) {
        // A cycle cannot be written in a formula, so "#ЦИКЛ!" is not read as an error, and
        // "#VALUE!" only ever reads as Value.
        if (n.code == ErrorCode::Circular)
            continue;
        if (text.compare(QString::fromUtf16(n.russian), Qt::CaseInsensitive) == 0
            || text.compare(QString::fromUtf16(n.english), Qt::CaseInsensitive) == 0) {
            code = n.code;
            return true;
        }
    }
    return false;
}

QString errorDescription(ErrorCode code)
{
    switch (code) {
    case ErrorCode::Div0:
        return QStringLiteral("Деление на ноль.");
    case ErrorCode::Value:
        return QStringLiteral("В вычислении участвует текст или диапазон вместо числа.");
    case ErrorCode::Ref:
        return QStringLiteral("Ссылка на несуществующий лист или за край листа.");
    case ErrorCode::Num:
        return QStringLiteral("Результат слишком велик или не является числом.");
    case ErrorCode::Name:
        return QStringLiteral("В формуле неизвестное имя функции.");
    case ErrorCode::Circular:
        return QStringLiteral("Циклическая ссылка: формула зависит от собственного значения.");
    }
    // Reached only for a value outside the listed codes.
    return QString();
}

QString booleanText(bool truth)
{
    return truth ? QStringLiteral("ИСТИНА") : QStringLiteral("ЛОЖЬ");
}

} // namespace tarvo::planning
