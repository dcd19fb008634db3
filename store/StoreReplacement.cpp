#include "store/StoreReplacement.h"

#include "data/OutputFile.h"
#include "store/StoreConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <cerrno>

namespace tarvo::store {

namespace {

QString busyText(const QString &path)
{
    return QStringLiteral("Хранилище «%1» занято другой программой (открыто в программе или в другом "
                          "процессе); закройте её и повторите").arg(QDir::toNativeSeparators(path));
}

bool nonEmptyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

void note(QStringList *notes, const QString &text)
{
    if (notes)
        *notes << text;
}

} // namespace

QStringList sidecarSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

void StoreReplacement::prepare(const QString &path, QStringList *notes)
{
    m_path = path;
    m_exists = QFileInfo::exists(path);
    if (!m_exists) {
        // A journal without its store belongs to no store; left in place it
        // would be rolled into the new one.
        for (const QString &suffix : sidecarSuffixes()) {
            const QString sidecar = path + suffix;
            if (!QFileInfo::exists(sidecar))
                continue;
            if (!QFile::remove(sidecar))
                throw StoreError(QStringLiteral("Не удалось удалить файл «%1», оставшийся без хранилища")
                                     .arg(sidecar));
            note(notes, QStringLiteral("Удалён файл «%1», оставшийся без хранилища").arg(sidecar));
        }
        return;
    }

    // Where the file system has no such locks, SQLite's own lock below is
    // the only test of use.
    if (m_lock.tryLock(path, FileLock::Exclusive) == FileLock::Busy)
        throw StoreError(busyText(path));

    const QString journal = path + QStringLiteral("-journal");
    const bool unfinished = nonEmptyFile(journal);
    {
        StoreConnection connection(path, StoreConnection::ReadWrite);
        try {
            connection.open();
        } catch (const StoreError &e) {
            throw StoreError(QStringLiteral("Не удалось открыть «%1»: %2").arg(path, e.message()));
        }
        const QSqlDatabase db = connection.db();
        // The exclusive lock waits for no one: any reader or writer makes it
        // fail at once. Taking it rolls back a journal a crash left behind.
        QSqlError error;
        if (tryExec(db, QStringLiteral("BEGIN EXCLUSIVE"), &error)) {
            tryExec(db, QStringLiteral("COMMIT"));
            // A store someone switched to write-ahead logging is folded back
            // into the single file; that too needs every other user gone.
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next()
                && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
                q.finish();
                if (!tryExec(db, QStringLiteral("PRAGMA journal_mode = DELETE"), &error))
                    throw StoreError(sqliteCode(error) == SqliteBusy || sqliteCode(error) == SqliteLocked
                                         ? busyText(path)
                                         : QStringLiteral("«%1»: %2").arg(path, errorText(error)));
            }
        } else {
            const int code = sqliteCode(error);
            if (code == SqliteBusy || code == SqliteLocked)
                throw StoreError(busyText(path));
            if (code != SqliteNotADatabase && code != SqliteCorrupt)
                throw StoreError(QStringLiteral("«%1»: %2").arg(path, errorText(error)));
            note(notes, QStringLiteral("Прежний файл «%1» не читается как хранилище (%2) и сохраняется "
                                       "как есть").arg(path, errorText(error)));
        }
    }
    if (unfinished && !QFileInfo::exists(journal))
        note(notes, QStringLiteral("Сбой оставил в «%1» незавершённую запись; она откачена, прежнее "
                                   "хранилище восстановлено").arg(path));
}

QString freeBackupName(const QString &path)
{
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? path + QStringLiteral(".bak") : QStringLiteral("%1.bak.%2").arg(path).arg(n);
        bool taken = QFileInfo::exists(name);
        for (const QString &suffix : sidecarSuffixes())
            taken = taken || QFileInfo::exists(name + suffix);
        if (!taken)
            return name;
    }
}

QString keepCopy(const QString &path)
{
    const QString name = freeBackupName(path);
    QFile from(path);
    QFile to(name);
    if (!from.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("Не удалось прочитать «%1» для резервной копии: %2")
                             .arg(path, from.errorString()));
    if (!to.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw StoreError(QStringLiteral("Не удалось создать резервную копию «%1»: %2")
                             .arg(name, files::reasonOfError(errno, name)));
    // A copy that cannot be completed is removed, never left half written.
    const auto fail = [&](const QString &text) {
        to.close();
        QFile::remove(name);
        throw StoreError(text);
    };
    while (!from.atEnd()) {
        const QByteArray chunk = from.read(1 << 20);
        if (chunk.isEmpty() && from.error() != QFileDevice::NoError)
            fail(QStringLiteral("Не удалось прочитать «%1» для резервной копии: %2").arg(path, from.errorString()));
        if (to.write(chunk) != chunk.size() || !to.flush())
            fail(QStringLiteral("Не удалось записать резервную копию «%1»: %2").arg(name, to.errorString()));
    }
    to.close();
    QString synced = files::syncFile(name);
    if (synced.isEmpty())
        synced = files::syncFolder(QFileInfo(name).absolutePath());
    if (!synced.isEmpty())
        fail(QStringLiteral("Не удалось записать резервную копию «%1»: %2").arg(name, synced));
    return name;
}

QString StoreReplacement::commit(const QString &newFile, QStringList *notes)
{
    // The new file and the folder are on the disk before the renames and the
    // folder again after them: a power cut leaves either the old store in
    // place or the new one complete, never an empty or half-written file.
    const QString folder = QFileInfo(m_path).absolutePath();
    QString synced = files::syncFile(newFile);
    if (synced.isEmpty())
        synced = files::syncFolder(folder);
    if (!synced.isEmpty())
        throw StoreError(QStringLiteral("Не удалось записать файл «%1»: %2").arg(newFile, synced));
    QString backup;
    QStringList movedSidecars;
    if (m_exists) {
        backup = freeBackupName(m_path);
        if (!QFile::rename(m_path, backup))
            throw StoreError(QStringLiteral("Не удалось переименовать «%1» в «%2»").arg(m_path, backup));
        // A journal that stayed (the old file was no readable store) goes
        // with its file, so opening the copy can still use it.
        for (const QString &suffix : sidecarSuffixes()) {
            if (!QFileInfo::exists(m_path + suffix))
                continue;
            if (!QFile::rename(m_path + suffix, backup + suffix)) {
                for (const QString &moved : std::as_const(movedSidecars))
                    QFile::rename(backup + moved, m_path + moved);
                QFile::rename(backup, m_path);
                throw StoreError(QStringLiteral("Не удалось переименовать «%1» в «%2»")
                                     .arg(m_path + suffix, backup + suffix));
            }
            movedSidecars << suffix;
        }
    }
    if (!QFile::rename(newFile, m_path)) {
        for (const QString &moved : std::as_const(movedSidecars))
            QFile::rename(backup + moved, m_path + moved);
        if (m_exists)
            QFile::rename(backup, m_path);
        throw StoreError(QStringLiteral("Не удалось записать файл «%1»").arg(m_path));
    }
    synced = files::syncFolder(folder);
    if (!synced.isEmpty())
        note(notes, QStringLiteral("Новое хранилище на месте, но папку «%1» не удалось записать на диск: %2")
                        .arg(folder, synced));
    if (m_exists) {
        note(notes, QStringLiteral("Прежнее хранилище сохранено как «%1»").arg(backup));
        for (const QString &moved : std::as_const(movedSidecars))
            note(notes, QStringLiteral("Файл «%1» перенесён к нему как «%2»").arg(m_path + moved, backup + moved));
    }
    m_lock.unlock();
    return backup;
}

} // namespace tarvo::store
