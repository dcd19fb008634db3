/*
 * Finds the user's store folder from the environment, makes it with an empty store when there is
 * none, and picks the program binary to start from it.
 */
#include "app/launcher/UserStore.h"

#include "data/Connection.h"
#include "store/Store.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo::launcher {

QString userFolder(const QProcessEnvironment &environment)
{
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base directory
    // rules say; so is a relative HOME.
    const QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // Only an absolute XDG_DATA_HOME is taken, otherwise HOME; for example HOME=/home/u with no
    // XDG_DATA_HOME gives /home/u/.local/share/tarvo.
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome + QStringLiteral("/tarvo"));
    const QString home = environment.value(QStringLiteral("HOME"));
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + QStringLiteral("/.local/share/tarvo"));
    return {};
}

QString prepareUserFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("Не удалось создать папку «%1» для базы данных.").arg(QDir::toNativeSeparators(folder));
    const QString path = QDir(folder).filePath(QString::fromLatin1(Connection::FileName));
    const QFileInfo file(path);
    // A dangling symbolic link counts as present too, so nothing is ever written through or over
    // it.
    if (file.exists() || file.isSymLink())
        return {};
    try {
        // A StoreError counts as failure only when the file is still absent afterwards; any other
        // exception is not caught here.
        store::create(path);
    } catch (const store::StoreError &e) {
        // A second start at the same moment may have written it first.
        if (!QFileInfo::exists(path))
            return QStringLiteral("Не удалось создать пустую базу данных «%1»: %2")
                .arg(QDir::toNativeSeparators(path), e.message());
    }
    return {};
}

QString programPath(const QString &launcherFolder, const QString &programFolder)
{
    const QDir here(launcherFolder);
    const QFileInfo beside(here.filePath(QStringLiteral("tarvo")));
    // A runnable "tarvo" next to the launcher wins; otherwise the path is put together without
    // checking whether the file exists.
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QDir::cleanPath(here.filePath(programFolder + QStringLiteral("/tarvo")));
}

} // namespace tarvo::launcher
