#pragma once

#include "data/RecordCheck.h"
#include "ui/Form.h"

#include <array>

class QLineEdit;

namespace tarvo {

class DataSet;

namespace ui {
class CalcEdit;
class FlatButton;
} // namespace ui

// The window "Настройка": the firm's and the tax inspectorate's requisites and
// the sales tax rate, the single row of SETUP edited in place through the
// updatable query aqSetup.
//
// The edits are filled from the row when the window is shown; "&OK" puts the
// row into editing (a new row when the table has none), writes every edit into
// it and posts it at once. "&Cancel" and the close box write nothing. A save
// the store refuses is reported in the error box and the window stays open
// with the entries, so the user can correct them.
//
// Before saving, the INNs, BIKs and accounts of both parties are checked; a
// value that fails is named in a warning question ("Сохранить всё равно?"):
// "Да" saves all the same, "Нет" keeps the window open with every entry and
// the first failing field focused.
//
// While every entry still holds what was shown, the window follows the
// store (ui::StoreFollower): a row another program saved meanwhile is shown
// when the window regains the focus or is idle. Once the user has typed,
// the entries stay the user's.
class TfmSetup : public ui::Form
{
    Q_OBJECT
public:
    static constexpr int RequisiteCount = 15;
    // The size of the requisites' text columns.
    static constexpr int RequisiteLength = 50;

    explicit TfmSetup(QWidget *parent = nullptr);

protected:

private:
    void FormShow();
    void FormClose();
    void rsbOkClick();
    // Shared change handler of the fifteen requisites edits and the rate.
    void deReq1Change();
    // "&OK" is enabled with every requisite non-empty, a non-zero rate and
    // the row at hand (aqSetup open).
    void CheckOk();

    // Whether the requisites pass their checks or the user keeps them all
    // the same.
    bool requisitesAccepted();
    QLineEdit *edit(const char *field) const;

    void clearEntries();
    void showRow();
    void saveRow();
    // The row as the window read it: what a save starts from.
    record::Record setupRecord() const;
    // Puts the stored values of the `changed` fields into their entries.
    void takeStored(const QList<record::Field> &stored, const QList<int> &changed);
    // Every entry holds what showRow() put there.
    bool entriesAsShown() const;
    void renewFromStore();

    DataSet *aqSetup;
    std::array<QLineEdit *, RequisiteCount> deReq{};   // deReq1 ... deReq15, top to bottom
    ui::CalcEdit *rdbceNsp;
    ui::FlatButton *rsbOk;
    ui::FlatButton *RxSpeedButton2;   // "&Cancel"
};

} // namespace tarvo
