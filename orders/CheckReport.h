#pragma once

#include "report/Document.h"
#include "report/Layout.h"

#include <QObject>

namespace tarvo {

class DataSet;

// The distributor receipt with its query: `aqCheck` reads the lines of one
// order from V_Distributor_Check, each with the order's, the good's and the
// distributor's data; `qrCheck` prints them. Needs no widgets, so the batch
// printer uses it as the receipt's holder does.
class CheckReport : public QObject
{
    Q_OBJECT
public:
    explicit CheckReport(QObject *parent = nullptr);

    DataSet *aqCheck() const { return m_aqCheck; }
    const report::Layout &qrCheck() const { return m_layout; }

    // Sets ID_ORDER and opens aqCheck. Store errors are thrown as DataError.
    void open(int idOrder);
    void close();

    // The receipt of the open query, laid out on pages.
    report::PreparedDocument prepare() const;

private:
    DataSet *m_aqCheck;
    report::Layout m_layout;
};

} // namespace tarvo
