#include "tax/PPRepUnit.h"

#include "report/ExportFilter.h"
#include "report/ui/PreviewDialog.h"
#include "tax/PPReport.h"

#include <QApplication>
#include <QScopeGuard>

namespace tarvo {

TrepPP::TrepPP(QWidget *parent)
    : QWidget(parent)
    , m_report(new PPReport(this))
{
    setObjectName(QStringLiteral("repPP"));
    setWindowTitle(QStringLiteral("repPP"));
    resize(800, 600);
    new report::ExportFilter(QStringLiteral("QRCSVFilter1"), report::ExportFormat::Csv, this, QLatin1Char(','));
    new report::ExportFilter(QStringLiteral("QRTextFilter1"), report::ExportFormat::Text, this);
    new report::ExportFilter(QStringLiteral("QRHTMLFilter1"), report::ExportFormat::Html, this);
}

void TrepPP::print(DataSet *advances)
{
    m_report->linkAdvanceList(advances);
    const auto closeQueries = qScopeGuard([this] {
        m_report->close();
        m_report->linkAdvanceList(nullptr);
    });
    m_report->open();
    report::PreviewDialog::preview(m_report->prepare(), QApplication::activeModalWidget());
}

} // namespace tarvo
