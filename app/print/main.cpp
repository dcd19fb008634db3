#include "app/print/PrintTool.h"
#include "data/Connection.h"
#include "data/DMUnit.h"
#include "planning/XlsxExport.h"
#include "store/Store.h"

#include <QGuiApplication>
#include <QLocale>

#include <clocale>
#include <cstdio>

namespace {

// The tool tells its own errors on stderr; the toolkit's notes about the
// session it runs in (no runtime folder, no display) are not for the user.
void quietToolkit(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

// tarvo-print: writes the receipt, the payment order or the tax return of
// the store to a file; see PrintTool.h.
int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietToolkit);
    // No window is ever shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The application object took the user's locale for the C library too;
    // numbers in files are written with a full stop whatever the locale
    // (display goes through QLocale, which still follows the user's).
    std::setlocale(LC_NUMERIC, "C");
    // Numbers, dates and month names as the program prints them.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    tarvo::TDM dm(tarvo::Connection::workingFolderStore());
    // The store is opened as the program opens it: only its own, of a version
    // it knows, an older one brought up to date.
    dm.ADO()->setExpectedIdentity(tarvo::store::applicationId(), tarvo::store::schemaVersion());
    dm.ADO()->setUpgrade(&tarvo::store::upgrade);

    QList<tarvo::print::Subcommand> subcommands = tarvo::print::documentSubcommands();
    // The planning workbook as it stands at start, as an .xlsx file; it
    // needs no store.
    subcommands.append({QStringLiteral("planning"), QString(),
                        [](const tarvo::print::Request &r) {
                            if (!r.format.isEmpty() && r.format != QLatin1String("xlsx"))
                                throw tarvo::print::PrintError(
                                    QStringLiteral("Книга планирования сохраняется только в формате xlsx."));
                            tarvo::planning::exportPlanningWorkbookXlsx(r.output);
                        },
                        false});

    QStringList arguments = app.arguments();
    arguments.removeFirst();
    return tarvo::print::run(arguments, subcommands, *dm.ADO());
}
