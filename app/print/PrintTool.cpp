/*
 * The tarvo-print command line: run parses the options, picks the document by the first positional
 * word, checks the count of values and the output file, points the connection at the store and
 * runs the chosen document's function. Each document function validates its numbers, opens its
 * queries, refuses a record that is not found and exports the prepared document to the output
 * file. Every error goes to stderr as text; run returns 0 on success, WrongUsage for a bad command
 * line and Failed for anything that goes wrong afterwards.
 */
#include "app/print/PrintTool.h"

#include "app/print/PrintSql.h"
#include "cli/CommandLine.h"
#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "data/StoreFileText.h"
#include "orders/CheckReport.h"
#include "orders/OrdersFields.h"
#include "report/Export.h"
#include "report/ReportError.h"
#include "tax/NspReport.h"
#include "tax/PPBankFile.h"
#include "tax/PPReport.h"
#include "tax/TaxFields.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTextStream>

#include <cstdio>

namespace tarvo::print {

namespace {

// The exit code for errors met after the command line was accepted.
constexpr int Failed = 1;
constexpr int WrongUsage = cli::WrongUsage;

// One usage line per document; a document that needs no store ends with "-o ФАЙЛ.xlsx" instead of
// the format and store options, and one taking several values shows "..." after its value's name.
QString usage(const QList<Subcommand> &subcommands)
{
    QString text = QStringLiteral("Использование:\n");
    for (const Subcommand &s : subcommands) {
        QString argument = s.argument.isEmpty() ? QString() : QLatin1Char(' ') + s.argument;
        if (s.severalArguments)
            argument += QStringLiteral("...");
        text += QStringLiteral("  tarvo-print %1%2 -o ФАЙЛ%3\n")
                    .arg(s.name, argument,
                         s.needsStore ? QStringLiteral(" [--format %1] [--store ФАЙЛ]").arg(s.formats)
                                      : QStringLiteral(".xlsx"));
    }
    return text;
}

// A line break is added only when the text lacks one, so text that already ends in a usage block
// is not followed by an empty line.
void tell(const QString &text)
{
    QTextStream err(stderr);
    err << text;
    if (!text.endsWith(QLatin1Char('\n')))
        err << '\n';
}

// The export format asked for; `withBank`: the document also goes to a
// bank-client file, which the unknown format's message names.
report::ExportFormat formatOf(const Request &request, bool withBank = false)
{
    // No --format means pdf; the comparison is exact, so "PDF" is refused.
    const QString f = request.format.isEmpty() ? QStringLiteral("pdf") : request.format;
    if (f == QLatin1String("pdf"))
        return report::ExportFormat::Pdf;
    if (f == QLatin1String("text"))
        return report::ExportFormat::Text;
    if (f == QLatin1String("csv"))
        return report::ExportFormat::Csv;
    if (f == QLatin1String("html"))
        return report::ExportFormat::Html;
    throw PrintError(QStringLiteral("Неизвестный формат «%1»: допустимы %2.")
                         .arg(f, withBank ? QStringLiteral("pdf, text, csv, html и bank")
                                          : QStringLiteral("pdf, text, csv и html")));
}

// Both non-numbers and numbers that are not positive are refused: "12a" fails toInt, and "0" or
// "-3" fail the n <= 0 test, each with a PrintError naming `what`.
int positiveNumber(const QString &text, const QString &what)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0)
        throw PrintError(QStringLiteral("%1 должен быть целым положительным числом, а не «%2».").arg(what, text));
    return n;
}

void printReceipt(const Request &request)
{
    const report::ExportFormat format = formatOf(request);
    // The format is checked before the number, so a bad format is reported first.
    const int id = positiveNumber(request.argument, QStringLiteral("Номер заказа"));
    DataSet order(QStringLiteral("aqOrder"));
    order.setSql({QString::fromLatin1(sql::PrintOrderSelect), QString::fromLatin1(sql::PrintOrderWhere)});
    order.setParam(fields::orders::IdOrder, id);
    order.open();
    if (order.isEmpty())
        throw PrintError(QStringLiteral("Заказ № %1 не найден.").arg(id));
    // The receipt is opened only after the order is known to exist.
    CheckReport receipt;
    receipt.open(id);
    report::exportDocument(receipt.prepare(), format, request.output);
}

// The payment orders of the advances named, in their order, as one
// bank-client exchange file.
void writeBankFile(const Request &request)
{
    // Every number is validated before any query runs, so one bad value stops the whole file
    // before anything is written.
    QList<int> ids;
    for (const QString &argument : request.arguments)
        ids << positiveNumber(argument, QStringLiteral("Номер аванса"));
    const QDateTime now = QDateTime::currentDateTime();
    QList<bank::PaymentOrder> orders;
    PPReport paymentOrder;
    // One report object is reused for each advance; the guard closes its queries at the end of
    // every turn, also when a not-found error is thrown.
    for (int id : std::as_const(ids)) {
        paymentOrder.setAdvanceId(id);
        paymentOrder.open();
        const auto closeQueries = qScopeGuard([&paymentOrder] { paymentOrder.close(); });
        if (paymentOrder.aqPP()->isEmpty())
            throw PrintError(QStringLiteral("Аванс № %1 не найден.").arg(id));
        // Every payment order gets the same date, taken from the one `now` that also stamps the
        // file.
        orders << bank::paymentOrderOf(paymentOrder, now.date());
    }
    bank::writeExchangeFile(request.output, orders, now, Connection::storesInUse());
}

void printPaymentOrder(const Request &request)
{
    // "bank" is checked before formatOf, which does not accept it.
    if (request.format == QLatin1String("bank")) {
        writeBankFile(request);
        return;
    }
    const report::ExportFormat format = formatOf(request, true);
    // A document form holds one advance, so several numbers are accepted only for the bank file.
    if (request.arguments.size() > 1)
        throw PrintError(QStringLiteral("Несколько авансов записываются только в файл для банка (--format bank); "
                                        "форма печатается по одному авансу."));
    const int id = positiveNumber(request.argument, QStringLiteral("Номер аванса"));
    PPReport paymentOrder;
    paymentOrder.setAdvanceId(id);
    paymentOrder.open();
    if (paymentOrder.aqPP()->isEmpty())
        throw PrintError(QStringLiteral("Аванс № %1 не найден.").arg(id));
    report::exportDocument(paymentOrder.prepare(), format, request.output);
}

void printTaxReturn(const Request &request)
{
    const report::ExportFormat format = formatOf(request);
    DataSet periods(QStringLiteral("aqPeriods"));
    NspReport::setUpPeriodList(&periods);
    periods.open();
    // The period is looked up by its exact name; when it is missing the error lists every period
    // of the store, each indented by two spaces.
    if (!periods.locate(fields::tax::PeriodName, request.argument)) {
        QStringList names;
        for (int row = 0; row < periods.rowCount(); ++row)
            names << QLatin1String("  ") + periods.valueAt(row, periods.fieldIndex(fields::tax::PeriodName)).toString();
        throw PrintError(QStringLiteral("Период «%1» не найден. Периоды базы данных:\n%2")
                             .arg(request.argument, names.join(QLatin1Char('\n'))));
    }
    NspReport taxReturn;
    // The period passed on is the one NspReport::currentPeriod takes from the list after the
    // successful locate.
    taxReturn.open(*NspReport::currentPeriod(periods));
    report::exportDocument(taxReturn.prepare(), format, request.output);
}

} // namespace

// The document names, their value labels and their functions as the command line shows and
// dispatches them; only payment-order sets the two flags and its own format list, which adds bank.
QList<Subcommand> documentSubcommands()
{
    return {
        {QStringLiteral("receipt"), QStringLiteral("НОМЕР_ЗАКАЗА"), printReceipt},
        {QStringLiteral("payment-order"), QStringLiteral("НОМЕР_АВАНСА"), printPaymentOrder, true, true,
         QStringLiteral("pdf|text|csv|html|bank")},
        {QStringLiteral("tax-return"), QStringLiteral("\"ПЕРИОД\""), printTaxReturn},
    };
}

int run(const QStringList &arguments, const QList<Subcommand> &subcommands, Connection &connection)
{
    cli::CommandLine line(QStringLiteral("tarvo-print"), usage(subcommands),
                          QStringLiteral("Без --store читается Tarvo.mdb в текущей папке.\n"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("файл результата"), QStringLiteral("ФАЙЛ"));
    const QCommandLineOption formatOption(QStringLiteral("format"),
                                          QStringLiteral("pdf (по умолчанию), text, csv или html"),
                                          QStringLiteral("ФОРМАТ"));
    const QCommandLineOption storeOption(QStringLiteral("store"), QStringLiteral("файл базы данных"),
                                         QStringLiteral("ФАЙЛ"));
    line.addOption(outputOption);
    line.addOption(formatOption);
    line.addOption(storeOption);
    // The program name is put in front because the parser takes the first element for it; a
    // returned code means the parser has already settled the run, and that code is the result.
    if (const std::optional<int> exitCode = line.parse(QStringList{QStringLiteral("tarvo-print")} + arguments))
        return *exitCode;
    Request request;
    request.output = line.parser().value(outputOption);
    request.format = line.parser().value(formatOption);
    const QString store = line.parser().value(storeOption);
    const QStringList positional = line.parser().positionalArguments();

    const Subcommand *command = nullptr;
    // The loop has no break; with distinct names at most one entry matches the first positional
    // word.
    for (const Subcommand &s : subcommands) {
        if (!positional.isEmpty() && positional.first() == s.name)
            command = &s;
    }
    if (!command) {
        tell((positional.isEmpty() ? QStringLiteral("Не указан документ.\n")
                                   : QStringLiteral("Неизвестный документ «%1».\n").arg(positional.first()))
             + usage(subcommands));
        return WrongUsage;
    }
    // Positional words expected: the document name alone, or the name and one value; for example
    // "receipt 12" gives two.
    const int wanted = command->argument.isEmpty() ? 1 : 2;
    // A document taking several values also accepts more than two words: "payment-order 3 5 7" has
    // four and passes, while "receipt 3 5" is refused.
    if (positional.size() != wanted && !(command->severalArguments && positional.size() > wanted)) {
        QString needed = QStringLiteral("только имя документа");
        if (!command->argument.isEmpty())
            needed = (command->severalArguments ? QStringLiteral("одно или несколько значений ")
                                                : QStringLiteral("одно значение "))
                   + command->argument;
        tell(QStringLiteral("Для «%1» нужно %2.\n").arg(command->name, needed) + usage(subcommands));
        return WrongUsage;
    }
    if (wanted == 2) {
        // `argument` holds the first value and `arguments` all of them, the form writeBankFile
        // reads.
        request.argument = positional[1];
        request.arguments = positional.mid(1);
    }
    // The output file is required even though the parser treats -o as optional.
    if (request.output.isEmpty()) {
        tell(QStringLiteral("Не указан файл результата (-o ФАЙЛ).\n") + usage(subcommands));
        return WrongUsage;
    }

    if (command->needsStore) {
        // A relative --store path is made absolute against the current folder; with no --store the
        // working folder's store is used.
        const QString storePath = store.isEmpty() ? Connection::workingFolderStore() : QFileInfo(store).absoluteFilePath();
        try {
            // A missing or unusable store file is reported before the connection is pointed at it.
            storefile::checkFile(storePath);
        } catch (const UserError &e) {
            tell(e.message());
            return Failed;
        }
        // The connection is pointed at the store only for documents that need one.
        connection.setLocation(storePath);
    }

    // Errors the document functions raise as UserError, BankFileError or any std::exception end as
    // text on stderr and exit code Failed; an exception of another type is not caught here.
    try {
        command->run(request);
        return 0;
    } catch (const UserError &e) {
        tell(e.message());
    } catch (const bank::BankFileError &e) {
        tell(e.message());
    } catch (const std::exception &e) {
        tell(QString::fromUtf8(e.what()));
    }
    return Failed;
}

} // namespace tarvo::print
