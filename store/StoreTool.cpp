// tarvo-store: writes and checks the data store file Tarvo.mdb.
//
//   tarvo-store create [--force] FILE   a new empty store
//   tarvo-store demo   [--force] FILE   a new store with sample data
//   tarvo-store check  FILE             integrity, references, id and version
//   tarvo-store generate [--force] --orders N --lines M FILE
//                                       a store of N orders and M lines
//
// --force replaces an existing store only while no other process uses it;
// the old file is kept as FILE.bak (FILE.bak.2, ... when taken). check and
// the replacement first roll back what a crash left unfinished. Each such
// step is printed.

#include "store/Store.h"
#include "store/StoreGenerate.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

namespace {

const char Usage[] =
    "Использование / Usage:\n"
    "  tarvo-store create [--force] FILE   новое пустое хранилище / a new empty store\n"
    "  tarvo-store demo   [--force] FILE   хранилище с примером данных / a store with sample data\n"
    "  tarvo-store check  FILE             проверка хранилища / check a store\n"
    "  tarvo-store generate [--force] --orders N --lines M FILE\n"
    "                                      хранилище из N заказов и M строк / a store of N orders, M lines\n"
    "Существующий файл заменяется только с --force и сохраняется как FILE.bak /\n"
    "An existing file is replaced only with --force and kept as FILE.bak.\n";

enum ExitCode { Ok = 0, Problem = 1, BadUsage = 2 };

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << Usage;
        return Ok;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("generate"))
        return tarvo::store::generateCommand(args.mid(1), out, err);
    const bool force = args.removeAll(QStringLiteral("--force")) > 0;
    if (args.size() != 2 || args.at(1).startsWith(QLatin1Char('-'))) {
        err << Usage;
        return BadUsage;
    }
    const QString command = args.at(0);
    const QString path = args.at(1);

    if (command == QLatin1String("create") || command == QLatin1String("demo")) {
        if (QFileInfo::exists(path) && !force) {
            err << QStringLiteral("Файл «%1» уже существует; чтобы заменить его, укажите --force\n")
                       .arg(path);
            return Problem;
        }
        QStringList notes;
        const QString error = command == QLatin1String("create")
                                  ? tarvo::store::create(path, force, &notes)
                                  : tarvo::store::demo(path, force, &notes);
        for (const QString &line : std::as_const(notes))
            out << line << '\n';
        if (!error.isEmpty()) {
            err << QStringLiteral("Ошибка: %1\n").arg(error);
            return Problem;
        }
        out << (command == QLatin1String("create")
                    ? QStringLiteral("Создано пустое хранилище «%1»\n")
                    : QStringLiteral("Создано хранилище с примером данных «%1»\n")).arg(path);
        return Ok;
    }
    if (command == QLatin1String("check")) {
        if (force) {
            err << Usage;
            return BadUsage;
        }
        return tarvo::store::checkCommand(path, out, err);
    }
    err << Usage;
    return BadUsage;
}
