#pragma once

#include "tax/AvansConfirm.h"
#include "ui/Singleton.h"

namespace tarvo {

// The window "Авансовый платеж налога с продаж" that asks "Добавить
// авансовый платёж?" for the advance due next: its month ("mmmm - yyyy
// года") and amount from V_Get_new.
class TfmAddAvans : public AvansConfirm, public ui::Singleton<TfmAddAvans>
{
    Q_OBJECT
public:
    explicit TfmAddAvans(QWidget *parent = nullptr);
};

} // namespace tarvo
