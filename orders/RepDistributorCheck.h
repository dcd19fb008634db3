#pragma once


#include <QWidget>

namespace tarvo {

class CheckReport;
class DataSet;

// The report holder of the distributor receipt: a window that is never
// shown; it owns the receipt `qrCheck`, its query `aqCheck` and the export
// components that let the preview save a report as text, comma-separated
// text or HTML.
class TfmCheck : public QWidget
{
    Q_OBJECT
public:
    explicit TfmCheck(QWidget *parent = nullptr);

    CheckReport *qrCheck() const { return m_report; }
    DataSet *aqCheck() const;

    // Shows the receipt of the order in the modal preview and returns when
    // the user closes it: sets ID_ORDER, opens aqCheck, previews, closes
    // aqCheck (also when something failed). An error of the store is
    // thrown for the caller's error box; no preview opens then.
    void print(int idOrder);

private:
    CheckReport *m_report;
};

} // namespace tarvo
