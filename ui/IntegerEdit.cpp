/*
 * A line edit that accepts only an optional minus and digits, and reads back null, a qlonglong, or
 * the raw text.
 */
#include "ui/IntegerEdit.h"

#include <QRegularExpressionValidator>

namespace tarvo::ui {

IntegerEdit::IntegerEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
}

QVariant IntegerEdit::value() const
{
    const QString t = text().trimmed();
    if (t.isEmpty() || t == QLatin1String("-"))
        return QVariant();
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok);
    // Digits too many for a qlonglong, such as twenty nines, fail toLongLong and come back as
    // text.
    return ok ? QVariant(v) : QVariant(t);
}

void IntegerEdit::setValue(const QVariant &value)
{
    setText(value.isValid() && !value.isNull() ? QString::number(value.toLongLong()) : QString());
    selectAll();
}

} // namespace tarvo::ui
