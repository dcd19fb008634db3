#pragma once

#include "tax/AvansConfirm.h"

namespace tarvo {

// The window "Авансовый платеж налога с продаж" that asks "Добавить
// авансовый платёж?" for the advance due next: its month ("mmmm - yyyy
// года") and amount from V_Get_new.
class TfmAddAvans : public AvansConfirm
{
    Q_OBJECT
public:
    explicit TfmAddAvans(QWidget *parent = nullptr);
};

} // namespace tarvo
