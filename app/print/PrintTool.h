#pragma once

#include "data/UserError.h"

#include <QString>
#include <QStringList>

#include <functional>

// The batch printer `tarvo-print`: writes a document of the store to a file
// without showing a window.
//
//   tarvo-print receipt ORDER_ID -o FILE
//   tarvo-print payment-order AVANS_ID... -o FILE
//   tarvo-print tax-return "PERIOD" -o FILE
//
// with --format pdf|text|csv|html (PDF by default) and --store FILE (by
// default Tarvo.mdb in the working folder). The payment orders also go to a
// bank-client exchange file (--format bank), one section per advance named. Every error is told on stderr
// and ends the run with a non-zero exit code; no file is written then.
namespace tarvo {
class Connection;
}

namespace tarvo::print {

// What a subcommand is asked for.
struct Request
{
    QString argument;   // the document's number or period (the first one)
    QStringList arguments;  // every one named, where several are taken
    QString output;     // -o FILE
    QString format;     // --format, empty when not given
};

// A subcommand of the tool: its name, the name of its argument in the usage
// text (empty: it takes none), and the routine that writes the output file;
// the routine throws on errors (a UserError: PrintError, DataError, ReportError).
struct Subcommand
{
    QString name;
    QString argument;
    std::function<void(const Request &)> run;
    bool needsStore = true;  // false: runs without a store (the planning workbook)
    bool severalArguments = false;  // takes one argument or more
    QString formats = QStringLiteral("pdf|text|csv|html");  // --format values, for the usage text
};

// An error of the tool itself: its text goes to stderr.
class PrintError : public UserError
{
public:
    using UserError::UserError;
};

// The three documents.
QList<Subcommand> documentSubcommands();

// Runs the tool on its arguments (without the program name) with these
// subcommands, opening the store through `connection` (the working folder's
// Tarvo.mdb or the one --store names); returns the exit code: 0 done, 1
// failed, 2 wrong usage.
int run(const QStringList &arguments, const QList<Subcommand> &subcommands, Connection &connection);

} // namespace tarvo::print
