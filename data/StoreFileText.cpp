#include "data/StoreFileText.h"

#include "data/DataError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tarvo::storefile {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Whether the file starts as every SQLite database does.
bool hasSqliteHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Whether a crash left a journal beside the store.
bool hasUnfinishedWrite(const QString &path)
{
    const QFileInfo journal(path + QStringLiteral("-journal"));
    return journal.isFile() && journal.size() > 0;
}

} // namespace

int sqliteCode(const QSqlError &error)
{
    return error.nativeErrorCode().toInt() & 0xff;
}

void checkFile(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString folder = native(info.absolutePath());
    if (!info.exists())
        throw DataError(QStringLiteral("Файл базы данных «%1» не найден в папке «%2».").arg(name, folder));
    if (info.isFile())
        return;
    const QString what = info.isDir() ? QStringLiteral("это папка")
                                      : QStringLiteral("это устройство или канал, а не файл");
    throw DataError(QStringLiteral("«%1» в папке «%2» не является файлом базы данных: %3.").arg(name, folder, what));
}

QString busy(const QString &path)
{
    return QStringLiteral("База данных «%1» занята другой программой; повторите позже.").arg(native(path));
}

QString damaged(const QString &path, const QString &detail)
{
    return QStringLiteral("База данных «%1» повреждена (%2). Проверьте её командой «tarvo-store check».")
        .arg(native(path), detail);
}

QString notOurs(const QString &path, const QString &why)
{
    const QString text = QStringLiteral("Файл «%1» не является базой данных программы").arg(native(path));
    return why.isEmpty() ? text + u'.' : text + QStringLiteral(": ") + why + u'.';
}

QString openFailure(const QSqlError &error, const QString &path)
{
    const QString detail = DataError::fromSql(error).message();
    switch (sqliteCode(error)) {
    case SqliteBusy:
    case SqliteLocked:
        return busy(path);
    case SqliteCorrupt:
        return damaged(path, detail);
    case SqliteIoErr:
        // Rolling back a crash's journal deletes the journal, which a folder
        // the user may not write refuses; SQLite calls that an I/O error.
        if (!hasUnfinishedWrite(path) || QFileInfo(QFileInfo(path).absolutePath()).isWritable())
            return QStringLiteral("Не удалось открыть файл базы данных «%1»: %2").arg(native(path), detail);
        [[fallthrough]];
    case SqliteReadOnly:
        // The first read must roll back what a crash left unfinished, which
        // needs the right to write the file and its folder.
        return QStringLiteral("Сбой оставил в базе данных «%1» незавершённую запись, а файл или его папка "
                              "«%2» доступны только для чтения; дайте право записи в файл и в папку, чтобы "
                              "запись была откачена.").arg(native(path), native(QFileInfo(path).absolutePath()));
    case SqliteNotADatabase:
        // A file that starts as SQLite but is no longer readable as one is a
        // damaged store; anything else is another program's file.
        return hasSqliteHeader(path) ? damaged(path, detail) : notOurs(path);
    default:
        return QStringLiteral("Не удалось открыть файл базы данных «%1»: %2").arg(native(path), detail);
    }
}

} // namespace tarvo::storefile
