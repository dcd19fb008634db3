#include "planning/engine/Value.h"

namespace tarvo::planning {

QString errorText(ErrorCode code)
{
    switch (code) {
    case ErrorCode::Div0:
        return QStringLiteral("#DIV/0!");
    case ErrorCode::Value:
        return QStringLiteral("#VALUE!");
    case ErrorCode::Ref:
        return QStringLiteral("#REF!");
    case ErrorCode::Num:
        return QStringLiteral("#NUM!");
    case ErrorCode::Circular:
        return QStringLiteral("#ЦИКЛ!");
    }
    return QString();
}

QString errorDescription(ErrorCode code)
{
    switch (code) {
    case ErrorCode::Div0:
        return QStringLiteral("Деление на ноль.");
    case ErrorCode::Value:
        return QStringLiteral("В вычислении участвует текст вместо числа.");
    case ErrorCode::Ref:
        return QStringLiteral("Ссылка на несуществующий лист.");
    case ErrorCode::Num:
        return QStringLiteral("Результат слишком велик.");
    case ErrorCode::Circular:
        return QStringLiteral("Циклическая ссылка: формула зависит от собственного значения.");
    }
    return QString();
}

} // namespace tarvo::planning
