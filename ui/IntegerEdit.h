#pragma once

#include <QLineEdit>
#include <QVariant>

namespace tarvo::ui {

// The cell editor of an integer field: digits with an optional leading
// minus. Empty text stands for no value (null).
class IntegerEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit IntegerEdit(QWidget *parent = nullptr);

    // Null for empty text (or a lone minus); the number when it fits in an
    // integer; otherwise the text itself, for the field to refuse.
    QVariant value() const;
    void setValue(const QVariant &value);
};

} // namespace tarvo::ui
