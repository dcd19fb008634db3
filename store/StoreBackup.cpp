/*
 * Makes, checks and restores file copies of the SQLite store, and runs the tool's backup and
 * restore commands. Both backup and restore go through copyInto, which opens the source with a raw
 * SQLite handle and refuses a file without the program's application id. It then copies every page
 * through the online backup API into a temporary file beside the destination, switches that file
 * to DELETE journal mode and runs integrity_check on it. store::check then vets the temporary file
 * before it is renamed into place by backup or handed to StoreReplacement by restore.
 * automaticCopy chains backup with rotateCopies, and the command functions turn StoreError into
 * text on err and exit code 1.
 */
#include "store/StoreBackup.h"

#include "data/DataError.h"
#include "data/OutputFile.h"
#include "data/StoreErrorText.h"
#include "data/StoreFileText.h"
#include "store/Store.h"
#include "store/StoreReplacement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QTextStream>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace tarvo::store {

namespace {

// A missing file, a folder or a device, refused as the store layer's error.
void requireFile(const QString &path)
{
    // The DataError from the file check is rethrown as StoreError, so callers of backup and
    // restore catch one error type.
    try {
        storefile::checkFile(path);
    } catch (const DataError &e) {
        throw StoreError(e.message());
    }
}

// How long a copy waits for another program's statement to end.
constexpr int BusyTimeoutMs = 5000;
// The number of distinct days, newest first, whose newest automatic copy rotateCopies keeps.
constexpr int DailyCopies = 7;
// The number of distinct ISO weeks, older than every kept day, whose newest automatic copy
// rotateCopies keeps.
constexpr int WeeklyCopies = 4;

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// A database handle of SQLite's own, closed when it goes.
class Handle
{
public:
    Handle() = default;
    // sqlite3_open_v2 normally sets the handle even when opening fails, so the destructor closes
    // it on that path too.
    ~Handle()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
    }
    // Copying is deleted so that each handle is closed exactly once.
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    // No SQLITE_OPEN_CREATE is passed by the callers, so the file must already exist; this is why
    // openBeside creates the temporary file first.
    int open(const QString &path, int flags)
    {
        return sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
    }
    sqlite3 *db() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// The first column of every row of `sql`; SQLITE_OK or the failure's code.
int firstColumn(sqlite3 *db, const char *sql, QStringList *rows)
{
    sqlite3_stmt *statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // On a step failure the rows read so far stay in `rows`, but callers act only on the returned
    // code.
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        *rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    // SQLITE_DONE becomes SQLITE_OK, so callers test one success code; a step error such as
    // SQLITE_CORRUPT is passed on unchanged.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What SQLite's failure `rc` on the file `path` means for the user.
QString readFailure(int rc, const QString &path)
{
    const QString detail = storeErrorText(QString::fromUtf8(sqlite3_errstr(rc)), rc);
    // Masking with 0xff reduces extended codes to their primary code. For example,
    // SQLITE_BUSY_SNAPSHOT (517) becomes 517 & 0xff = 5, which is SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return storefile::notOurs(path, QStringLiteral("это не файл базы данных SQLite"));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return storefile::busy(path);
    case SQLITE_CORRUPT:
        return storefile::damaged(path, detail);
    default:
        return QStringLiteral("Не удалось прочитать «%1»: %2").arg(native(path), detail);
    }
}

// Copies every page of `from` into the empty database `to` in one read of
// `from`, which sees one committed state of the store; a writer of another
// program waits for it, and it waits for a writer's commit.
int copyPages(sqlite3 *from, sqlite3 *to)
{
    // When the backup object cannot be made, SQLite leaves the error on the destination handle,
    // which is why its code is read from `to`.
    sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        return sqlite3_errcode(to);
    QElapsedTimer clock;
    clock.start();
    int rc = SQLITE_OK;
    for (;;) {
        // A page count of -1 copies all remaining pages in one step, so the whole source is read
        // in a single read transaction.
        rc = sqlite3_backup_step(backup, -1);
        // Busy or locked results are retried every 50 ms until 5000 ms have passed since the
        // start, about 100 tries; after that the busy code is returned.
        if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && clock.elapsed() < BusyTimeoutMs) {
            sqlite3_sleep(50);
            continue;
        }
        if (rc != SQLITE_OK)
            break;
    }
    // finish is always called to release the backup object. On SQLITE_DONE its result is returned;
    // otherwise the step's error takes precedence.
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finished : rc;
}

// Reads the store at `from` (only reading it when `readOnly`) into the new,
// empty file `into` and returns what PRAGMA integrity_check says of the
// result: empty when it is whole. Throws StoreError when `from` is no store
// of the program or cannot be read.
QString copyInto(const QString &from, bool readOnly, const QString &into)
{
    Handle source;
    // Whether the source may write decides whether a crash's hot journal can be rolled back when
    // it is first read.
    int rc = source.open(from, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK)
        throw StoreError(readFailure(rc, from));
    sqlite3_busy_timeout(source.db(), BusyTimeoutMs);
    // Only the program's store is copied.
    QStringList rows;
    rc = firstColumn(source.db(), "PRAGMA application_id", &rows);
    if (rc != SQLITE_OK)
        throw StoreError(readFailure(rc, from));
    // An empty result reads as 0, so a file that yields no row is treated like one carrying a
    // foreign id.
    if (rows.value(0).toInt() != applicationId())
        throw StoreError(storefile::notOurs(from, QStringLiteral("в нём нет метки программы")));

    Handle target;
    rc = target.open(into, SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK)
        throw StoreError(QStringLiteral("Не удалось открыть «%1»: %2")
                             .arg(native(into), storeErrorText(QString::fromUtf8(sqlite3_errstr(rc)), rc)));
    rc = copyPages(source.db(), target.db());
    // A page-copy failure is reported through readFailure, so NOTADB, BUSY and CORRUPT from the
    // source get their specific messages.
    if (rc != SQLITE_OK)
        throw StoreError(readFailure(rc, from));
    // The copy is a single file like the store, whatever journal the store
    // was switched to.
    rows.clear();
    rc = firstColumn(target.db(), "PRAGMA journal_mode = DELETE", &rows);
    if (rc == SQLITE_OK) {
        rows.clear();
        rc = firstColumn(target.db(), "PRAGMA integrity_check", &rows);
    }
    if (rc != SQLITE_OK)
        return storeErrorText(QString::fromUtf8(sqlite3_errstr(rc)), rc);
    // integrity_check returns the single row "ok" when the file is whole; otherwise its problem
    // lines are joined with "; ".
    return rows == QStringList{QStringLiteral("ok")} ? QString() : rows.join(QStringLiteral("; "));
}

// A new, empty file beside `place` for a store to be written into.
void openBeside(QTemporaryFile &temp, const QString &place)
{
    // open() creates the file with a unique name in place of XXXXXX. It is closed again so SQLite
    // can open it by name, and the QTemporaryFile object still deletes it on destruction unless
    // auto-remove is turned off.
    if (!temp.open())
        throw StoreError(QStringLiteral("Не удалось создать файл в папке «%1»: %2")
                             .arg(native(QFileInfo(place).absolutePath()), temp.errorString()));
    temp.close();
}

bool isServerStore(const QString &store)
{
    // URL-style and keyword-style ("dbname=") connection strings count as server stores, compared
    // case-insensitively.
    return store.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)
        || store.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || store.contains(QLatin1String("dbname="), Qt::CaseInsensitive);
}

const char ServerRefusal[] =
    "Ошибка: резервные копии делаются и восстанавливаются только для хранилища-файла (SQLite); "
    "хранилище на сервере PostgreSQL эта команда пока не поддерживает\n";

} // namespace

QString copiesFolder(const QString &path)
{
    // absoluteDir resolves a relative store path against the current directory.
    return QFileInfo(path).absoluteDir().filePath(QStringLiteral("copies"));
}

QString copyFileName(const QString &path, const QDateTime &when)
{
    // completeBaseName drops only the last suffix, so the store "a.b.mdb" gives the prefix "a.b".
    return QStringLiteral("%1-%2.mdb").arg(QFileInfo(path).completeBaseName(),
                                          when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

QString automaticCopyFileName(const QString &path, const QDateTime &when)
{
    return QStringLiteral("%1-auto-%2.mdb").arg(QFileInfo(path).completeBaseName(),
                                               when.toString(QStringLiteral("yyyy-MM-dd-HHmmss")));
}

CopyReport backup(const QString &path, const QString &copy, bool overwrite)
{
    requireFile(path);
    const QFileInfo source(path);
    const QFileInfo target(copy);
    if (target.isDir())
        throw StoreError(QStringLiteral("«%1» — папка; укажите файл копии").arg(native(copy)));
    if (target.exists()) {
        if (!overwrite)
            throw StoreError(QStringLiteral("Файл «%1» уже существует").arg(native(copy)));
        // canonicalFilePath resolves links and is empty for a missing file, so this comparison is
        // made only when the target exists, and it also catches a link to the store.
        if (target.canonicalFilePath() == source.canonicalFilePath())
            throw StoreError(QStringLiteral("Копия не может заменить само хранилище «%1»").arg(native(path)));
    }
    if (!target.absoluteDir().exists())
        throw StoreError(QStringLiteral("Папка «%1» не существует").arg(native(target.absolutePath())));

    // The temporary file is created in the copy's own folder, so the later rename stays within one
    // filesystem.
    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    openBeside(temp, copy);
    // A store the user may not write is only read; one that may be written
    // is opened as the program opens it, so that a crash's unfinished write
    // is rolled back rather than copied.
    const bool writable = source.isWritable() && QFileInfo(source.absolutePath()).isWritable();
    if (const QString damage = copyInto(path, !writable, temp.fileName()); !damage.isEmpty())
        throw StoreError(QStringLiteral("Копия хранилища «%1» не прошла проверку целостности (%2); хранилище может "
                                        "быть повреждено: проверьте его командой «tarvo-store check»")
                             .arg(native(path), damage));
    // A copy that passes integrity_check can still be refused when check marks it unusable; the
    // problems of a usable copy become the report's findings.
    const CheckReport check = store::check(temp.fileName());
    if (!check.usable)
        throw StoreError(QStringLiteral("Копия хранилища «%1» не прошла проверку: %2")
                             .arg(native(path), check.problems.join(QStringLiteral("; "))));

    // The copy takes the store's permissions, so it is no more readable than the store.
    QFile::setPermissions(temp.fileName(), QFile::permissions(path));
    // The data is synced before the rename, and the rename runs only if the sync succeeded, so a
    // renamed copy has its contents on disk.
    QString failure = files::syncFile(temp.fileName());
    if (failure.isEmpty()
        && std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(copy).constData()) != 0)
        failure = files::reasonOfError(errno, copy);
    if (!failure.isEmpty())
        throw StoreError(QStringLiteral("Не удалось записать копию «%1»: %2").arg(native(copy), failure));
    // The temporary name is gone after the rename, and the file now lives under `copy`, so the
    // object must not remove anything on destruction.
    temp.setAutoRemove(false);
    // The folder is synced so that the rename itself survives a crash; a failure here is reported
    // even though the copy exists.
    failure = files::syncFolder(target.absolutePath());
    if (!failure.isEmpty())
        throw StoreError(QStringLiteral("Копия «%1» записана, но папку не удалось записать на диск: %2")
                             .arg(native(copy), failure));
    return {target.absoluteFilePath(), check.problems};
}

RestoreReport restore(const QString &copy, const QString &path, const std::function<bool()> &confirm)
{
    requireFile(copy);
    const QFileInfo target(path);
    // A missing store is allowed: restoring then creates it.
    if (target.exists() && !target.isFile())
        throw StoreError(QStringLiteral("«%1» не является файлом").arg(native(path)));
    if (!target.absoluteDir().exists())
        throw StoreError(QStringLiteral("Папка «%1» не существует").arg(native(target.absolutePath())));

    // The copy is read, never changed, into a new file beside the store,
    // and that file is what is checked and put in place.
    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    openBeside(temp, path);
    // The copy is opened read-only, so a hot journal beside it is never rolled back into it.
    if (const QString damage = copyInto(copy, true, temp.fileName()); !damage.isEmpty())
        throw StoreError(QStringLiteral("Копия «%1» повреждена (%2); хранилище не изменено").arg(native(copy), damage));
    const CheckReport check = store::check(temp.fileName());
    if (!check.usable)
        throw StoreError(QStringLiteral("Копия «%1» не годится для восстановления: %2; хранилище не изменено")
                             .arg(native(copy), check.problems.join(QStringLiteral("; "))));

    RestoreReport report;
    report.findings = check.problems;
    // confirm is asked only after every check has passed. Declining returns done = false, and the
    // temporary file is removed when `temp` goes out of scope.
    if (confirm && !confirm())
        return report;
    QFile::setPermissions(temp.fileName(),
                          target.exists() ? QFile::permissions(path)
                                          : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                                | QFile::ReadGroup | QFile::ReadOther);
    StoreReplacement replacement;
    // prepare runs before commit, and both append their steps to the notes; commit returns the
    // name the old store is kept under.
    replacement.prepare(path, &report.notes);
    report.kept = replacement.commit(temp.fileName(), &report.notes);
    temp.setAutoRemove(false);
    report.done = true;
    return report;
}

CopyReport automaticCopy(const QString &path, const QDateTime &now, QStringList *removed)
{
    const QString folder = copiesFolder(path);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw StoreError(QStringLiteral("Не удалось создать папку копий «%1»").arg(native(folder)));
    // Overwriting is allowed so that a second copy within the same second replaces the first;
    // rotation runs only after backup has returned without throwing.
    const CopyReport report = backup(path, QDir(folder).filePath(automaticCopyFileName(path, now)), true);
    const QStringList gone = rotateCopies(folder, path);
    if (removed)
        *removed << gone;
    return report;
}

QStringList rotateCopies(const QString &folder, const QString &path)
{
    // The base name is escaped, so characters such as dots match literally, and the anchors keep
    // other files out.
    const QRegularExpression pattern(QStringLiteral("^%1-auto-(\\d{4}-\\d{2}-\\d{2})-(\\d{6})\\.mdb$")
                                         .arg(QRegularExpression::escape(QFileInfo(path).completeBaseName())));
    struct Copy
    {
        QString name;
        QDate day;
        QString stamp;
    };
    const QDir dir(folder);
    QList<Copy> copies;
    for (const QString &name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch m = pattern.match(name);
        if (!m.hasMatch())
            continue;
        const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
        // A name whose date is invalid, such as month 13, is never collected, so it is never
        // removed.
        if (day.isValid())
            copies << Copy{name, day, m.captured(1) + m.captured(2)};
    }
    // Newest first.
    std::sort(copies.begin(), copies.end(), [](const Copy &a, const Copy &b) { return a.stamp > b.stamp; });

    QSet<QString> keep;
    QList<QDate> days;
    for (const Copy &c : std::as_const(copies)) {
        // Because the list is sorted, the first copy seen for a day is that day's newest;
        // collection stops once 7 days are held.
        if (days.size() < DailyCopies && !days.contains(c.day)) {
            days << c.day;
            keep << c.name;
        }
    }
    // The weekly ones come from before the oldest daily one.
    QList<int> weeks;
    for (const Copy &c : std::as_const(copies)) {
        // days.last() is the oldest kept day, so copies from that day or later are skipped, and
        // with no daily copies there are no weekly ones.
        if (days.isEmpty() || c.day >= days.last())
            continue;
        int year = 0;
        const int week = c.day.weekNumber(&year);
        // weekNumber gives the ISO week together with its year, and year*100+week is unique since
        // weeks run to 53; week 9 of year Y gives Y*100+9.
        if (weeks.size() < WeeklyCopies && !weeks.contains(year * 100 + week)) {
            weeks << year * 100 + week;
            keep << c.name;
        }
    }
    QStringList removed;
    for (const Copy &c : std::as_const(copies)) {
        // A file that cannot be removed stays in the folder and is left out of the returned list.
        if (!keep.contains(c.name) && QFile::remove(dir.filePath(c.name)))
            removed << c.name;
    }
    return removed;
}

int backupCommand(const QString &path, const QString &copy, bool force, QTextStream &out, QTextStream &err)
{
    if (isServerStore(path)) {
        err << QString::fromUtf8(ServerRefusal);
        return 1;
    }
    QString target = copy;
    if (QFileInfo(copy).isDir())
        target = QDir(copy).filePath(copyFileName(path, QDateTime::currentDateTime()));
    // This duplicates backup's own check so that the message can name --force.
    if (QFileInfo::exists(target) && !force) {
        err << QStringLiteral("Файл «%1» уже существует; чтобы заменить его, укажите --force\n").arg(target);
        return 1;
    }
    try {
        const CopyReport report = backup(path, target, force);
        // The copy is kept even when the store has findings, but the exit code is 1.
        if (!report.isSound()) {
            err << QStringLiteral("Копия «%1» сохранена, но хранилище «%2» не в порядке:\n").arg(report.copy, path);
            for (const QString &line : report.findings)
                err << QStringLiteral("  ") << line << '\n';
            return 1;
        }
        out << QStringLiteral("Резервная копия хранилища «%1» сохранена в «%2» и проверена\n").arg(path, report.copy);
        return 0;
    } catch (const StoreError &e) {
        err << QStringLiteral("Ошибка: %1\n").arg(e.message());
    }
    return 1;
}

int restoreCommand(const QString &copy, const QString &path, QTextStream &out, QTextStream &err)
{
    // Both paths are checked, since either one may be a connection string.
    if (isServerStore(path) || isServerStore(copy)) {
        err << QString::fromUtf8(ServerRefusal);
        return 1;
    }
    try {
        // No confirm function is passed, so the restore proceeds without asking.
        const RestoreReport report = restore(copy, path);
        for (const QString &line : report.notes)
            out << line << '\n';
        if (!report.findings.isEmpty()) {
            out << QStringLiteral("Проверка нашла в данных копии:\n");
            for (const QString &line : report.findings)
                out << QStringLiteral("  ") << line << '\n';
        }
        out << QStringLiteral("Хранилище «%1» восстановлено из копии «%2»\n").arg(path, copy);
        return 0;
    } catch (const StoreError &e) {
        err << QStringLiteral("Ошибка: %1\n").arg(e.message());
    }
    return 1;
}

} // namespace tarvo::store
