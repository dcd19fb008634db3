#pragma once

#include "data/DateTime.h"
#include "ui/Form.h"

#include <QVariant>

#include <optional>

class QLabel;

namespace tarvo {

class DataSet;

namespace ui {
class DateEdit;
class FlatButton;
class LookupChoice;
} // namespace ui

// The window "Заказ": the dialog in which the user enters or changes the
// header of an order, its date and its distributor. The orders window fills
// it before every showing (number, date, distributor key, lock date) and,
// after "&OK", reads back the date and the distributor's code; the dialog
// itself only collects and checks the two entries.
//
// The distributors are read afresh at every showing (aqDistributors, by
// name) and closed when the dialog closes. A date before the lock date is
// raised to it at showing and refused when picked in the calendar; a typed
// date is taken as typed. "&OK" is enabled (CheckOk) while the date field
// holds a valid date other than 30.12.1899 and an existing distributor is
// chosen.
class TfmOrderEdit : public ui::Form
{
    Q_OBJECT
public:
    explicit TfmOrderEdit(QWidget *parent = nullptr);

    // --- Filled by the orders window before every showing.
    // The number panel's caption: the order number, or empty for a new order.
    void setOrderNumber(const QString &text);
    // The order's date; 0 (a new order) shows today's date.
    void setOrderDate(DateTime date);
    // The distributor's code; 0 (a new order) matches no distributor.
    void setDistributorKey(const QVariant &key);
    // The earliest date offered; 0 is no bound.
    void setLockDate(DateTime lockDate);
    DateTime lockDate() const { return m_lockDate; }

    // --- Read back after "&OK".
    // The date of the date field (without a time of day); a blank or invalid
    // text reads as today's date.
    DateTime orderDate() const;
    // The chosen distributor's code as text; null when none is chosen.
    QVariant distributorKey() const;

protected:

private:
    void FormShow();
    void FormClose();
    // The date raised to the lock date, then "&OK" following the entries.
    void showDate();
    void CheckOk();
    void deOrderDateChange() { CheckOk(); }
    void rlcDistributorsChange() { CheckOk(); }

    DataSet *aqDistributors;
    QLabel *paOrderNum;
    ui::DateEdit *deOrderDate;
    ui::LookupChoice *rlcDistributors;
    ui::FlatButton *rsbOk;
    ui::FlatButton *RxSpeedButton2;   // "&Cancel"
    DateTime m_lockDate;
};

} // namespace tarvo
