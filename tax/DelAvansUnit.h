#pragma once

#include "tax/AvansConfirm.h"
#include "ui/Singleton.h"

namespace tarvo {

// The window "Авансовый платеж налога с продаж" that asks "Удалить
// авансовый платёж?" for the latest advance: its date and amount from
// V_Get_Old.
class TfmDelAvans : public AvansConfirm, public ui::Singleton<TfmDelAvans>
{
    Q_OBJECT
public:
    explicit TfmDelAvans(QWidget *parent = nullptr);
};

} // namespace tarvo
