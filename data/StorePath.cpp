/*
 * Tells why a path cannot be opened as a store. The absolute path is shown with the system's
 * separators, so a relative path reads as its full location.
 */
#include "data/StorePath.h"

#include <QDir>
#include <QFileInfo>

namespace tarvo {

QString storeFileProblem(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    // exists() and isFile() follow symbolic links, so a broken link reads as not found and a link
    // to a file passes.
    if (!info.exists())
        return QStringLiteral("Файл базы данных «%1» не найден.").arg(shown);
    if (info.isFile())
        return {};
    const QString what = info.isDir() ? QStringLiteral("это папка")
                                      : QStringLiteral("это устройство или канал, а не файл");
    return QStringLiteral("«%1» не является файлом базы данных: %2.").arg(shown, what);
}

} // namespace tarvo
