#include "tax/RepNspUnit.h"

#include "report/ui/PreviewDialog.h"
#include "tax/NspReport.h"

#include <QApplication>
#include <QScopeGuard>

namespace tarvo {

TRepNsp::TRepNsp(QWidget *parent)
    : QWidget(parent)
    , m_report(new NspReport(this))
{
    setObjectName(QStringLiteral("RepNsp"));
    setWindowTitle(QStringLiteral("RepNsp"));
    resize(800, 600);
}

void TRepNsp::print(const Period &period)
{
    const auto closeQueries = qScopeGuard([this] { m_report->close(); });
    m_report->open(period);
    // The balance switches are set as the return is laid out.
    report::PreviewDialog::preview(m_report->prepare(), QApplication::activeModalWidget());
}

} // namespace tarvo
