#pragma once

#include "ui/Form.h"

namespace tarvo {

// The window "Позиция заказа".
class TfmOrderLine : public ui::Form
{
    Q_OBJECT
public:
    explicit TfmOrderLine(QWidget *parent = nullptr);
};

} // namespace tarvo
