#pragma once

#include <QWidget>

#include <functional>

namespace tarvo {

class DataSet;
class PPReport;

// The report holder of the payment order: a window that is never shown; it
// owns the form `qrPP`, its queries `aqPP` and `aqSetup`, and the export
// components that let the preview save a report as comma-separated text,
// plain text or HTML.
class TrepPP : public QWidget
{
    Q_OBJECT
public:
    explicit TrepPP(QWidget *parent = nullptr);

    PPReport *qrPP() const { return m_report; }

    // Shows the payment order of the advance in the current row of the
    // advances list (ID_Avans of aqPP follows that row; no row: a form
    // without an advance) in the modal preview and returns when the user
    // closes it. The preview also offers "Выгрузить в банк..."
    // (saveBankFile). Opens aqPP, then aqSetup; closes both afterwards, also
    // when something failed. An error of the store is thrown for the
    // caller's error box; no preview opens then. The list stays open and
    // positioned.
    void print(DataSet *advances);

    // The payment order of the advance in the current row of the advances
    // list as a bank-client file (saveBankFile), without a preview. Opens
    // and closes the queries as print() does.
    void exportToBank(DataSet *advances);

private:
    // From the open queries: checks the order as the bank needs it (a
    // refusal is thrown, naming the field, before anything is asked), asks
    // for the file in Qt's save dialog (`sdBank`, .txt by default), writes
    // it whole and says where. Cancelling the dialog writes nothing.
    void saveBankFile(QWidget *parent);
    // Opens the queries on the list's current advance, runs `work` and
    // closes them again.
    void withQueries(DataSet *advances, const std::function<void()> &work);

    PPReport *m_report;
};

} // namespace tarvo
