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
#include "cli/CommandLine.h"

#include <QCoreApplication>
#include <QStringList>

#include <limits>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    tarvo::cli::CommandLine cli(
        QStringLiteral("tarvo-crashtest"),
        QStringLiteral("Использование:\n"
                       "  tarvo-crashtest [--kills N] [--seed S] [--dir ПАПКА]\n"),
        QStringLiteral("Запускает писателя на соединении программы, убивает его в случайный момент,\n"
                       "открывает и проверяет хранилище и сверяет его с подтверждёнными записями;\n"
                       "код выхода 0, только если ничего не пропало и не повреждено.\n"));
    const QCommandLineOption killsOption(QStringLiteral("kills"), QStringLiteral("число убийств писателя (100)"),
                                         QStringLiteral("N"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("начальное число для повтора прогона (1)"),
                                        QStringLiteral("S"));
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("папка хранилища (по умолчанию временная)"),
                                       QStringLiteral("ПАПКА"));
    // The driver starts the tool itself in these two roles.
    QCommandLineOption writerOption(QStringLiteral("writer"), QStringLiteral("писатель (в папке хранилища)"));
    QCommandLineOption holdOption(QStringLiteral("hold"), QStringLiteral("незаконченная запись, ждущая убийства"));
    writerOption.setFlags(QCommandLineOption::HiddenFromHelp);
    holdOption.setFlags(QCommandLineOption::HiddenFromHelp);
    for (const QCommandLineOption &option : {killsOption, seedOption, dirOption, writerOption, holdOption})
        cli.addOption(option);
    if (const std::optional<int> exitCode = cli.parse(app.arguments()))
        return *exitCode;
    const QCommandLineParser &parser = cli.parser();
    if (!parser.positionalArguments().isEmpty())
        return cli.refuse(QStringLiteral("Лишний аргумент «%1».").arg(parser.positionalArguments().first()));
    const bool role = parser.isSet(writerOption) || parser.isSet(holdOption);
    if (role && app.arguments().size() != 2)
        return cli.refuse(QStringLiteral("--writer и --hold не сочетаются с другими ключами."));
    if (parser.isSet(writerOption))
        return tarvo::crashtest::runWriter();
    if (parser.isSet(holdOption))
        return tarvo::crashtest::runHold();

    tarvo::crashtest::DriverOptions options;
    options.program = app.applicationFilePath();
    if (parser.isSet(killsOption)) {
        const std::optional<qint64> kills = tarvo::cli::wholeNumber(parser.value(killsOption), 1);
        if (!kills || *kills > 1000000)
            return cli.refuse(QStringLiteral("--kills: нужно целое число от 1."));
        options.kills = int(*kills);
    }
    if (parser.isSet(seedOption)) {
        const std::optional<qint64> seed = tarvo::cli::wholeNumber(parser.value(seedOption), 0);
        if (!seed || *seed > std::numeric_limits<quint32>::max())
            return cli.refuse(QStringLiteral("--seed: нужно целое неотрицательное число."));
        options.seed = quint32(*seed);
    }
    if (parser.isSet(dirOption))
        options.folder = parser.value(dirOption);
    return tarvo::crashtest::runDriver(options);
}
