#pragma once

#include "tax/Period.h"
#include "ui/Form.h"

#include <optional>

class QComboBox;
class QLabel;

namespace tarvo {

class DataSet;

namespace ui {
class FlatButton;
} // namespace ui

// The window "Введите период": the choice of the tax return's period among
// the quarters of V_Periods. The tax calculation command opens the period
// list `aqPeriods` before showing the dialog and closes it after the
// return's preview; on OK the chosen period is the list's current row,
// handed on as a value (chosen()).
// Every showing starts with nothing chosen ("<не выбранно>") and "&OK"
// disabled; "&OK" is enabled exactly while a period is chosen.
class TfmPeriods : public ui::Form
{
    Q_OBJECT
public:
    explicit TfmPeriods(QWidget *parent = nullptr);

    DataSet *aqPeriods() const { return m_aqPeriods; }
    // The chosen period's name; empty when none is chosen.
    QString chosenPeriod() const;
    // The chosen period: the list's current row; none when none is chosen.
    std::optional<Period> chosen() const;

protected:

private:
    void FormShow();
    // Refills the list from aqPeriods.
    void fillList();
    // A choice in the list: the period list moves to the first row of that
    // name; without one the choice falls back to empty.
    void pick(int index);
    void dlbPeriodsChange();

    DataSet *m_aqPeriods;
    QLabel *Label1;   // the caption "Квартал" over the list
    QComboBox *dlbPeriods;
    ui::FlatButton *rsbOk;
    ui::FlatButton *RxSpeedButton2;   // "&Cancel"
};

} // namespace tarvo
