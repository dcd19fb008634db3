#pragma once

#include "data/DateTime.h"
#include "report/Document.h"
#include "report/Layout.h"

#include <QObject>

namespace tarvo {

class DataSet;

// The payment order with its two queries: `aqPP` reads one advance of AVANS
// by ID_Avans, `aqSetup` the SETUP row; `qrPP` prints them. ID_Avans comes
// from the advances list's current row when a list is linked, otherwise
// from setAdvanceId(). Needs no widgets.
class PPReport : public QObject
{
    Q_OBJECT
public:
    explicit PPReport(QObject *parent = nullptr);

    DataSet *aqPP() const { return m_aqPP; }
    DataSet *aqSetup() const { return m_aqSetup; }
    const report::Layout &qrPP() const { return m_layout; }

    // ID_Avans taken from the field of that name in the list's current row.
    void linkAdvanceList(DataSet *advances);
    // ID_Avans given directly (no list linked).
    void setAdvanceId(int idAvans);

    // Opens aqPP, then aqSetup; closes aqPP, then aqSetup. Store errors are
    // thrown as DataError.
    void open();
    void close();

    // The payment order of the open queries, dated `today`.
    report::PreparedDocument prepare(const DateTime &today = DateTime::today()) const;

private:
    DataSet *m_aqPP;
    DataSet *m_aqSetup;
    report::Layout m_layout;
};

} // namespace tarvo
