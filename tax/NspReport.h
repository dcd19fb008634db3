#pragma once

#include "report/Document.h"
#include "report/Layout.h"
#include "tax/BalanceRule.h"
#include "tax/Period.h"

#include <QObject>

#include <optional>

namespace tarvo {

class DataSet;

// The tax return with its three queries: `aqSetup` (V_Setup), `aqAvans`
// (the advances of the period) and `aqNsp` (the period's turnover and tax);
// `qrNsp` prints them with the period's name. The return is opened for a
// period value: the queries' parameters `start`/`Start` take its first day
// and `Finish` its last day. Needs no widgets.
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
    // The period in the current row of such a list; none without a row.
    static std::optional<Period> currentPeriod(const DataSet &periods);

    // Opens aqSetup, aqAvans and aqNsp in this order for `period`; closes
    // all three. Store errors are thrown as DataError.
    void open(const Period &period);
    void close();
    // The period the return was last opened for.
    const Period &period() const { return m_period; }

    // Which balance amount prints, from the open queries.
    Balance balance() const;
    // The return of the open queries with its balance line decided.
    report::PreparedDocument prepare() const;

private:
    DataSet *m_aqSetup;
    DataSet *m_aqAvans;
    DataSet *m_aqNsp;
    Period m_period;
    report::Layout m_layout;
};

} // namespace tarvo
