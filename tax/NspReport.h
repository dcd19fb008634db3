#pragma once

#include "report/Document.h"
#include "report/Layout.h"
#include "tax/BalanceRule.h"

#include <QObject>

namespace tarvo {

class DataSet;

// The tax return with its three queries: `aqSetup` (V_Setup), `aqAvans`
// (the advances of the period) and `aqNsp` (the period's turnover and tax);
// `qrNsp` prints them with the chosen period's name. The period comes from
// the current row of a period list (V_Periods): `start`/`Start` and
// `Finish` of both queries take its Start and Finish. Needs no widgets.
class NspReport : public QObject
{
    Q_OBJECT
public:
    explicit NspReport(QObject *parent = nullptr);

    DataSet *aqSetup() const { return m_aqSetup; }
    DataSet *aqAvans() const { return m_aqAvans; }
    DataSet *aqNsp() const { return m_aqNsp; }
    const report::Layout &qrNsp() const { return m_layout; }

    // Gives a data set the text and fields of the period list V_Periods:
    // Period (text), Start and Finish (date and time).
    static void setUpPeriodList(DataSet *periods);
    // The list whose current row is the period of the return.
    void linkPeriodList(DataSet *periods);

    // Opens aqSetup, aqAvans and aqNsp in this order; closes all three.
    // Store errors are thrown as DataError.
    void open();
    void close();

    // Which balance amount prints, from the open queries.
    Balance balance() const;
    // The return of the open queries with its balance line decided.
    report::PreparedDocument prepare() const;

private:
    DataSet *m_aqSetup;
    DataSet *m_aqAvans;
    DataSet *m_aqNsp;
    DataSet *m_periods = nullptr;
    report::Layout m_layout;
};

} // namespace tarvo
