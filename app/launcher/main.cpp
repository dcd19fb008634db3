// tarvo-launcher: the program as the desktop menu starts it. Makes the
// user's store folder (~/.local/share/tarvo/) with an empty store at the
// first start and starts the program in that folder; see UserStore.h. What
// goes wrong is shown in the program's error box.

#include "app/launcher/UserStore.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const QString folder = tarvo::launcher::userFolder(QProcessEnvironment::systemEnvironment());
    QString error;
    QString program;
    if (folder.isEmpty()) {
        error = QStringLiteral("Не найдена домашняя папка пользователя (переменная HOME): "
                               "негде хранить базу данных.");
    } else {
        // The store is written through the toolkit's SQL driver, which needs
        // an application object; it is gone before the program takes over.
        QCoreApplication core(argc, argv);
        error = tarvo::launcher::prepareUserFolder(folder);
        program = tarvo::launcher::programPath(QCoreApplication::applicationDirPath(),
                                               QStringLiteral(TARVO_PROGRAM_FOLDER));
    }
    if (error.isEmpty()) {
        const QByteArray programName = QFile::encodeName(program);
        if (::chdir(QFile::encodeName(folder).constData()) != 0) {
            error = QStringLiteral("Не удалось перейти в папку «%1»: %2")
                        .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno)));
        } else {
            char *const programArgs[] = {const_cast<char *>(programName.constData()), nullptr};
            ::execv(programName.constData(), programArgs);
            error = QStringLiteral("Не удалось запустить программу «%1»: %2")
                        .arg(program, QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    std::fprintf(stderr, "tarvo-launcher: %s\n", error.toLocal8Bit().constData());
    QApplication app(argc, argv);
    tarvo::ui::showError(nullptr, error);
    return 1;
}
