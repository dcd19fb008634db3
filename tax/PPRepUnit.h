#pragma once

#include <QWidget>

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
    // closes it. Opens aqPP, then aqSetup; closes both afterwards, also when
    // something failed. An error of the store is thrown for the caller's
    // error box; no preview opens then. The list stays open and positioned.
    void print(DataSet *advances);

private:
    PPReport *m_report;
};

} // namespace tarvo
