// tarvo-store: writes and checks the data store file Tarvo.mdb.
//
//   tarvo-store create [--force] FILE   a new empty store
//   tarvo-store demo   [--force] FILE   a new store with sample data
//   tarvo-store check  FILE             integrity, references, id and version
//   tarvo-store generate [--force] --orders N --lines M FILE
//                                       a store of N orders and M lines
//   tarvo-store backup [--force] FILE COPY
//                                       a checked copy, also while in use
//   tarvo-store restore COPY FILE       the store replaced by a checked copy
//
// --force replaces an existing store only while no other process uses it;
// the old file is kept as FILE.bak (FILE.bak.2, ... when taken). check and
// the replacement first roll back what a crash left unfinished. Each such
// step is printed.

#include "cli/CommandLine.h"
#include "store/Store.h"
#include "store/StoreBackup.h"
#include "store/StoreGenerate.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {

const char Usage[] =
    "Использование:\n"
    "  tarvo-store create [--force] ФАЙЛ   новое пустое хранилище\n"
    "  tarvo-store demo [--force] ФАЙЛ     хранилище с примером данных\n"
    "  tarvo-store check ФАЙЛ              проверка хранилища\n"
    "  tarvo-store generate [--force] --orders N --lines M ФАЙЛ\n"
    "                                      хранилище из N заказов и M строк\n"
    "  tarvo-store backup [--force] ФАЙЛ КОПИЯ\n"
    "                                      проверенная копия хранилища, также во время работы\n"
    "  tarvo-store restore КОПИЯ ФАЙЛ      хранилище заменяется проверенной копией\n";

const char Notes[] =
    "Существующий файл заменяется только с --force и сохраняется как ФАЙЛ.bak.\n"
    "КОПИЯ для backup может быть папкой: имя копии несёт дату и время. restore сохраняет\n"
    "заменяемое хранилище как ФАЙЛ.bak и отказывает, пока хранилище открыто в программе.\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    tarvo::cli::CommandLine cli(QStringLiteral("tarvo-store"), QString::fromUtf8(Usage), QString::fromUtf8(Notes));
    const QCommandLineOption forceOption(QStringLiteral("force"), QStringLiteral("заменить существующий файл"));
    const QCommandLineOption ordersOption(QStringLiteral("orders"), QStringLiteral("число заказов (generate)"),
                                          QStringLiteral("N"));
    const QCommandLineOption linesOption(QStringLiteral("lines"), QStringLiteral("число строк заказов (generate)"),
                                         QStringLiteral("M"));
    cli.addOption(forceOption);
    cli.addOption(ordersOption);
    cli.addOption(linesOption);
    if (const std::optional<int> exitCode = cli.parse(app.arguments()))
        return *exitCode;
    const QStringList args = cli.parser().positionalArguments();
    const bool force = cli.parser().isSet(forceOption);
    if (args.isEmpty())
        return cli.refuse(QStringLiteral("Не указана команда."));
    const QString command = args.at(0);
    const bool twoFiles = command == QLatin1String("backup") || command == QLatin1String("restore");
    if (twoFiles && args.size() != 3)
        return cli.refuse(command == QLatin1String("backup") ? QStringLiteral("Для backup нужны ФАЙЛ и КОПИЯ.")
                                                             : QStringLiteral("Для restore нужны КОПИЯ и ФАЙЛ."));
    if (!twoFiles && args.size() != 2)
        return cli.refuse(QStringLiteral("Нужны команда и один файл."));
    const QString path = args.at(1);
    const bool sized = cli.parser().isSet(ordersOption) || cli.parser().isSet(linesOption);
    if (command == QLatin1String("generate")) {
        const std::optional<qint64> orders = tarvo::cli::wholeNumber(cli.parser().value(ordersOption), 0);
        const std::optional<qint64> lines = tarvo::cli::wholeNumber(cli.parser().value(linesOption), 0);
        if (!orders || !lines)
            return cli.refuse(QStringLiteral("Для generate нужны --orders и --lines: неотрицательные целые числа."));
        return tarvo::store::generateCommand(path, force, {*orders, *lines}, out, err);
    }
    if (sized)
        return cli.refuse(QStringLiteral("Ключи --orders и --lines только для generate."));

    if (command == QLatin1String("backup"))
        return tarvo::store::backupCommand(path, args.at(2), force, out, err);
    if (command == QLatin1String("restore")) {
        if (force)
            return cli.refuse(QStringLiteral("restore не принимает --force: заменяемое хранилище всегда сохраняется."));
        return tarvo::store::restoreCommand(args.at(1), args.at(2), out, err);
    }

    if (command == QLatin1String("create"))
        return tarvo::store::writeCommand(
            path, force, [&](QStringList *notes) { tarvo::store::create(path, force, notes); },
            QStringLiteral("Создано пустое хранилище «%1»").arg(path), out, err);
    if (command == QLatin1String("demo"))
        return tarvo::store::writeCommand(
            path, force, [&](QStringList *notes) { tarvo::store::demo(path, force, notes); },
            QStringLiteral("Создано хранилище с примером данных «%1»").arg(path), out, err);
    if (command == QLatin1String("check")) {
        if (force)
            return cli.refuse(QStringLiteral("check не принимает --force."));
        return tarvo::store::checkCommand(path, out, err);
    }
    return cli.refuse(QStringLiteral("Неизвестная команда «%1».").arg(command));
}
