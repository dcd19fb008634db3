// tarvo-crashtest: the store's crash safety, measured.
//
//   tarvo-crashtest [--kills N] [--seed S] [--dir FOLDER]
//       runs N rounds of "start a writer, kill it, open, check, compare" and
//       prints the figures (see CrashDriver.h); exit code 0 when no reported
//       commit is missing and no store was damaged.
//   tarvo-crashtest --writer   (in the store's folder) the writer
//   tarvo-crashtest --hold     (in the store's folder) an unfinished write
//                              that waits to be killed

#include "CrashDriver.h"
#include "CrashWriter.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--writer")})
        return tarvo::crashtest::runWriter();
    if (args == QStringList{QStringLiteral("--hold")})
        return tarvo::crashtest::runHold();

    tarvo::crashtest::DriverOptions options;
    options.program = app.applicationFilePath();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const QString value = args.value(i + 1);
        bool ok = true;
        if (arg == QLatin1String("--kills"))
            options.kills = value.toInt(&ok);
        else if (arg == QLatin1String("--seed"))
            options.seed = value.toUInt(&ok);
        else if (arg == QLatin1String("--dir"))
            options.folder = value;
        else
            ok = false;
        if (!ok || value.isEmpty() || options.kills < 1) {
            QTextStream(stderr) << "Usage: tarvo-crashtest [--kills N] [--seed S] [--dir FOLDER]\n";
            return 2;
        }
        ++i;
    }
    return tarvo::crashtest::runDriver(options);
}
