#include "store/StoreReplacement.h"

#include "store/StoreConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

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

QString StoreReplacement::prepare(const QString &path, QStringList *notes)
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
                return QStringLiteral("Не удалось удалить файл «%1», оставшийся без хранилища").arg(sidecar);
            note(notes, QStringLiteral("Удалён файл «%1», оставшийся без хранилища").arg(sidecar));
        }
        return {};
    }

    // Where the file system has no such locks, SQLite's own lock below is
    // the only test of use.
    if (m_lock.tryLock(path, FileLock::Exclusive) == FileLock::Busy)
        return busyText(path);

    const QString journal = path + QStringLiteral("-journal");
    const bool unfinished = nonEmptyFile(journal);
    {
        StoreConnection connection(path, StoreConnection::ReadWrite);
        const QString openError = connection.open();
        if (!openError.isEmpty())
            return QStringLiteral("Не удалось открыть «%1»: %2").arg(path, openError);
        const QSqlDatabase db = connection.db();
        // The exclusive lock waits for no one: any reader or writer makes it
        // fail at once. Taking it rolls back a journal a crash left behind.
        QSqlError error;
        if (exec(db, QStringLiteral("BEGIN EXCLUSIVE"), &error)) {
            exec(db, QStringLiteral("COMMIT"));
            // A store someone switched to write-ahead logging is folded back
            // into the single file; that too needs every other user gone.
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next()
                && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
                q.finish();
                if (!exec(db, QStringLiteral("PRAGMA journal_mode = DELETE"), &error))
                    return sqliteCode(error) == SqliteBusy || sqliteCode(error) == SqliteLocked
                               ? busyText(path)
                               : QStringLiteral("«%1»: %2").arg(path, errorText(error));
            }
        } else {
            const int code = sqliteCode(error);
            if (code == SqliteBusy || code == SqliteLocked)
                return busyText(path);
            if (code != SqliteNotADatabase && code != SqliteCorrupt)
                return QStringLiteral("«%1»: %2").arg(path, errorText(error));
            note(notes, QStringLiteral("Прежний файл «%1» не читается как хранилище (%2) и сохраняется "
                                       "как есть").arg(path, errorText(error)));
        }
    }
    if (unfinished && !QFileInfo::exists(journal))
        note(notes, QStringLiteral("Сбой оставил в «%1» незавершённую запись; она откачена, прежнее "
                                   "хранилище восстановлено").arg(path));
    return {};
}

QString StoreReplacement::freeBackupName() const
{
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? m_path + QStringLiteral(".bak")
                                    : QStringLiteral("%1.bak.%2").arg(m_path).arg(n);
        bool taken = QFileInfo::exists(name);
        for (const QString &suffix : sidecarSuffixes())
            taken = taken || QFileInfo::exists(name + suffix);
        if (!taken)
            return name;
    }
}

QString StoreReplacement::commit(const QString &newFile, QStringList *notes)
{
    QString backup;
    QStringList movedSidecars;
    if (m_exists) {
        backup = freeBackupName();
        if (!QFile::rename(m_path, backup))
            return QStringLiteral("Не удалось переименовать «%1» в «%2»").arg(m_path, backup);
        // A journal that stayed (the old file was no readable store) goes
        // with its file, so opening the copy can still use it.
        for (const QString &suffix : sidecarSuffixes()) {
            if (!QFileInfo::exists(m_path + suffix))
                continue;
            if (!QFile::rename(m_path + suffix, backup + suffix)) {
                for (const QString &moved : std::as_const(movedSidecars))
                    QFile::rename(backup + moved, m_path + moved);
                QFile::rename(backup, m_path);
                return QStringLiteral("Не удалось переименовать «%1» в «%2»")
                    .arg(m_path + suffix, backup + suffix);
            }
            movedSidecars << suffix;
        }
    }
    if (!QFile::rename(newFile, m_path)) {
        for (const QString &moved : std::as_const(movedSidecars))
            QFile::rename(backup + moved, m_path + moved);
        if (m_exists)
            QFile::rename(backup, m_path);
        return QStringLiteral("Не удалось записать файл «%1»").arg(m_path);
    }
    if (m_exists) {
        note(notes, QStringLiteral("Прежнее хранилище сохранено как «%1»").arg(backup));
        for (const QString &moved : std::as_const(movedSidecars))
            note(notes, QStringLiteral("Файл «%1» перенесён к нему как «%2»").arg(m_path + moved, backup + moved));
    }
    m_lock.unlock();
    return {};
}

} // namespace tarvo::store
