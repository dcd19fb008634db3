#pragma once

#include "tax/AvansConfirm.h"

namespace tarvo {

// The window "Авансовый платеж налога с продаж" that asks "Удалить
// авансовый платёж?" for the latest advance: its date and amount from
// V_Get_Old.
class TfmDelAvans : public AvansConfirm
{
    Q_OBJECT
public:
    explicit TfmDelAvans(QWidget *parent = nullptr);
};

} // namespace tarvo
