/*
 * Holds the distributor receipt report with its export filters and previews the receipt of one
 * order, closing the report's query whenever the preview ends.
 */
#include "orders/RepDistributorCheck.h"

#include "orders/CheckReport.h"
#include "report/ExportFilter.h"
#include "report/ui/PreviewDialog.h"

#include <QApplication>
#include <QScopeGuard>

namespace tarvo {

TfmCheck::TfmCheck(QWidget *parent)
    : QWidget(parent)
    , m_report(new CheckReport(this))
{
    setObjectName(QStringLiteral("fmCheck"));
    setWindowTitle(QStringLiteral("fmCheck"));
    resize(759, 604);
    // The three export filters are parented to this holder and live as long as it does; only the
    // comma-separated filter is given a separator.
    new report::ExportFilter(QStringLiteral("QRTextFilter1"), report::ExportFormat::Text, this);
    new report::ExportFilter(QStringLiteral("QRCSVFilter1"), report::ExportFormat::Csv, this, QLatin1Char(','));
    new report::ExportFilter(QStringLiteral("QRHTMLFilter1"), report::ExportFormat::Html, this);
}

DataSet *TfmCheck::aqCheck() const
{
    return m_report->aqCheck();
}

void TfmCheck::print(int idOrder)
{
    // The guard closes the report on every exit, including when open or prepare throws, so the
    // query does not stay open after a failure.
    const auto closeQuery = qScopeGuard([this] { m_report->close(); });
    m_report->open(idOrder);
    report::PreviewDialog::preview(m_report->prepare(), QApplication::activeModalWidget());
}

} // namespace tarvo
