/*
 * Holds the payment order without ever showing a window. print() and exportToBank() both go
 * through withQueries(), which links the advances list, opens the queries, runs the given work,
 * and unlinks and closes again. print() shows the prepared form in a modal preview that can also
 * export to the bank. Both routes reach saveBankFile(), which builds and checks the order before
 * asking for a file name.
 */
#include "tax/PPRepUnit.h"

#include "data/Connection.h"
#include "report/ExportFilter.h"
#include "report/ui/PreviewDialog.h"
#include "tax/PPBankFile.h"
#include "tax/PPReport.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QScopeGuard>

#include <functional>

namespace tarvo {

TrepPP::TrepPP(QWidget *parent)
    : QWidget(parent)
    , m_report(new PPReport(this))
{
    setObjectName(QStringLiteral("repPP"));
    setWindowTitle(QStringLiteral("repPP"));
    resize(800, 600);
    // The CSV export separates values with a comma; all three filters are children of this window.
    new report::ExportFilter(QStringLiteral("QRCSVFilter1"), report::ExportFormat::Csv, this, QLatin1Char(','));
    new report::ExportFilter(QStringLiteral("QRTextFilter1"), report::ExportFormat::Text, this);
    new report::ExportFilter(QStringLiteral("QRHTMLFilter1"), report::ExportFormat::Html, this);
}

void TrepPP::withQueries(DataSet *advances, const std::function<void()> &work)
{
    m_report->linkAdvanceList(advances);
    // The guard is set before open(), so a failing open or failing work still closes the queries
    // and unlinks the list.
    const auto closeQueries = qScopeGuard([this] {
        m_report->close();
        m_report->linkAdvanceList(nullptr);
    });
    m_report->open();
    work();
}

void TrepPP::print(DataSet *advances)
{
    withQueries(advances, [this] {
        report::PreviewDialog preview(m_report->prepare(), QApplication::activeModalWidget());
        preview.addDocumentCommand("acBank", QStringLiteral("Выгрузить в банк..."),
                                   [this, &preview] { saveBankFile(&preview); });
        preview.exec();
    });
}

void TrepPP::exportToBank(DataSet *advances)
{
    withQueries(advances, [this] { saveBankFile(QApplication::activeModalWidget()); });
}

void TrepPP::saveBankFile(QWidget *parent)
{
    // Dated as the form is: the day it is made.
    const QDateTime now = QDateTime::currentDateTime();
    // Throws when aqPP holds no advance, so then neither the check nor the dialog happens.
    const bank::PaymentOrder order = bank::paymentOrderOf(*m_report, now.date());
    // A refusal comes before the file is asked for.
    if (const QString problem = bank::problemOf(order); !problem.isEmpty())
        throw bank::BankFileError(problem);

    QFileDialog dialog(parent, QStringLiteral("Выгрузить в банк"), QDir::currentPath(),
                       QStringLiteral("Файл обмена с банком (*.txt);;Все файлы (*)"));
    dialog.setObjectName(QStringLiteral("sdBank"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("Платежное поручение %1.txt").arg(order.number));
    // Cancelling, or accepting with no file chosen, writes nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // The stores in use are passed so that the chosen path is never written over one of them.
    bank::writeExchangeFile(path, {order}, now, Connection::storesInUse());
    ui::showMessage(parent, QStringLiteral("Платёжное поручение № %1 выгружено в файл «%2».")
                                .arg(order.number)
                                .arg(QDir::toNativeSeparators(path)));
}

} // namespace tarvo
