#pragma once

#include "ui/Form.h"

class QFrame;

namespace tarvo {

class DataSet;
class DataSetModel;
class StoredProc;
class TfmAddAvans;
class TfmDelAvans;
class TrepPP;

namespace ui {
class DataGrid;
class FlatButton;
} // namespace ui

// The window "Авансы": the monthly advance payments of the sales tax. It
// computes nothing itself: the store says which month is due next and for
// how much (V_Get_new), which advance is the latest (V_Get_Old), and makes
// the changes (Add_Avans, DElete_Avans). Every showing reads the list afresh
// and stands on its last row, the latest advance.
//
// "&Начислить Аванс" shows the due advance in TfmAddAvans and, confirmed,
// accrues it and at once previews its payment order; with nothing due it
// says so. "&Откатить последний аванс", enabled exactly while the list has
// rows, shows the latest advance in TfmDelAvans and, confirmed, removes it.
// "&Распечатать платёжное поручение" previews the payment order of the
// current row; "Выгрузить в банк...", enabled while the list has rows,
// writes it as a bank-client file. An error of the store ends the command at its step in the
// error box; a refused accrual or roll-back leaves the list as it was.
class TfmAvans : public ui::Form
{
    Q_OBJECT
public:
    explicit TfmAvans(QWidget *parent = nullptr);

    // The dialogs of "&Начислить Аванс" and "&Откатить последний аванс" and
    // the payment order's holder; handed in by the shell before the window
    // is shown.
    void setAddAvans(TfmAddAvans *dialog) { m_addAvans = dialog; }
    void setDelAvans(TfmDelAvans *dialog) { m_delAvans = dialog; }
    void setPaymentOrder(TrepPP *holder) { m_paymentOrder = holder; }

    DataSet *aqAvans() const { return m_aqAvans; }

protected:

private:
    TfmAddAvans *m_addAvans = nullptr;
    TfmDelAvans *m_delAvans = nullptr;
    TrepPP *m_paymentOrder = nullptr;

    void FormShow();
    void FormClose();
    void sbAddClick();
    void sbDeleteClick();
    void sbPrintClick();
    void sbBankClick();         // "Выгрузить в банк..." clicked
    void SpeedButton4Click();   // "&Выход" clicked
    // "&Откатить последний аванс" and "Выгрузить в банк..." enabled exactly
    // when the list has a row.
    void CheckDelete();
    // Reads the list again and stands on its last row.
    void reopenOnLast();

    DataSet *m_aqAvans;
    DataSetModel *dsAvans;
    StoredProc *aspAddAvans;
    StoredProc *aspDelAvans;
    ui::DataGrid *ehgAvans;
    QFrame *Panel3;   // the command panel under the grid
    ui::FlatButton *sbAdd;
    ui::FlatButton *sbDelete;
    ui::FlatButton *sbPrint;
    ui::FlatButton *sbBank;     // "Выгрузить в банк...": the payment order as a bank-client file
    ui::FlatButton *SpeedButton4;   // "&Выход": closes the window
};

} // namespace tarvo
