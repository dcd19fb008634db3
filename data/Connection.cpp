#include "data/Connection.h"

#include "data/Collation.h"
#include "data/DataError.h"
#include "data/SqliteHandle.h"
#include "data/StoreFileText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarvo {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

Connection *g_default = nullptr;
std::atomic<int> g_counter{0};

// Whether SQLite opened the store for reading only: it does so, without an
// error, when the file may not be written (its rights, a read-only disk).
bool openedReadOnly(const QSqlDatabase &db)
{
    sqlite3 *connection = sqliteHandle(db);
    return connection && sqlite3_db_readonly(connection, "main") == 1;
}

// Asks SQLite to report every row changed through this connection to
// Connection::rowChanged, those a trigger changes included; false when the
// driver is not SQLite's.
bool reportChanges(const QSqlDatabase &db, Connection *connection,
                   void (*report)(void *, int, const char *, const char *, sqlite3_int64))
{
    sqlite3 *store = sqliteHandle(db);
    if (!store)
        return false;
    sqlite3_update_hook(store, report, connection);
    return true;
}

// Whether this process may now write the file, by the same rights SQLite's
// own open is granted (the effective user and capabilities).
bool writable(const QString &path)
{
#ifdef Q_OS_UNIX
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

} // namespace

Connection::Connection(const QString &location, QObject *parent)
    : QObject(parent)
    , m_name(QStringLiteral("tarvo-ADO-%1").arg(++g_counter))
    , m_location(location)
{
    setObjectName(QStringLiteral("ADO"));
}

Connection::~Connection()
{
    close();
    if (g_default == this)
        g_default = nullptr;
}

Connection *Connection::defaultConnection()
{
    return g_default;
}

QStringList Connection::storesInUse()
{
    if (!g_default || g_default->location().isEmpty())
        return {};
    return {g_default->location()};
}

void Connection::setDefaultConnection(Connection *connection)
{
    g_default = connection;
}

void Connection::setExpectedIdentity(qint32 applicationId, int maxVersion)
{
    m_applicationId = applicationId;
    m_maxVersion = maxVersion;
}

void Connection::setUpgrade(Upgrade upgrade)
{
    m_upgrade = std::move(upgrade);
}

QString Connection::workingFolderStore()
{
    return QString::fromLatin1(FileName);
}

void Connection::setLocation(const QString &location)
{
    close();
    m_location = location;
}

QString Connection::location() const
{
    if (isOpen())
        return m_path;
    return m_location.isEmpty() ? QString() : QDir::current().absoluteFilePath(m_location);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::database()
{
    // A store SQLite could only open for reading refuses every write, also
    // once the user has made the file writable again: the connection is
    // opened anew then, so that the next save works without a restart.
    if (isOpen() && m_readOnly && writable(m_path))
        close();
    if (!isOpen())
        open();
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isReadOnly() const
{
    return isOpen() && m_readOnly;
}

int Connection::addWriteListener(WriteListener listener)
{
    const int id = m_nextWriteListener++;
    m_writeListeners.insert(id, std::move(listener));
    return id;
}

void Connection::removeWriteListener(int id)
{
    m_writeListeners.remove(id);
}

void Connection::beforeWrite(const QString &table)
{
    // A copy: a listener may remove itself (or another) while it runs.
    const QList<int> ids = m_writeListeners.keys();
    for (int id : ids) {
        const auto it = m_writeListeners.constFind(id);
        if (it != m_writeListeners.constEnd()) {
            const WriteListener listener = it.value();
            listener(table);
        }
    }
    // The store reports the rows the write changes (rowChanged); without
    // that report, the write counts for every table.
    if (!m_reportsChanges)
        ++m_writes;
}

void Connection::rowChanged(void *connection, int, const char *, const char *table, qint64)
{
    auto *self = static_cast<Connection *>(connection);
    if (!self->m_counted.isEmpty() && qstricmp(self->m_counted.constData(), table) == 0)
        return;
    self->m_counted = QByteArray(table).toUpper();
    ++self->m_writes;
    ++self->m_tableWrites[self->m_counted];
}

Connection::ChangeStamp Connection::changeStamp(const QStringList &tables)
{
    QSqlDatabase db = database();
    ChangeStamp stamp;
    stamp.opened = m_opening;
    // A change after this stamp counts again, even to the table counted last.
    m_counted.clear();
    if (tables.isEmpty() || !m_reportsChanges) {
        stamp.writes = m_writes;
    } else {
        for (const QString &table : tables)
            stamp.writes += m_tableWrites.value(table.toUpper().toUtf8());
    }
    // Changes committed by any other connection: to the tables named, when
    // the store counts them; else to the file.
    if (!tables.isEmpty()) {
        if (const std::optional<qint64> counted = tableChanges(tables)) {
            stamp.dataVersion = *counted;
            return stamp;
        }
    }
    const std::shared_ptr<QSqlQuery> kept = preparedQuery(QStringLiteral("PRAGMA data_version"));
    QSqlQuery &q = *kept;
    const bool read = q.exec() && q.next();
    const QSqlError error = q.lastError();
    stamp.dataVersion = read ? q.value(0).toLongLong() : -1;
    q.finish();
    if (!read)
        throw DataError::fromSql(error);
    return stamp;
}

std::optional<qint64> Connection::tableChanges(const QStringList &tables)
{
    if (m_countsChecked != m_opening) {
        // Once per opening: a store of an earlier version keeps no counts
        // (and an upgrade happens on opening).
        QSqlQuery q(database());
        m_keepsCounts = q.exec(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE type = 'table' "
                                              "AND name = 'TABLE_CHANGES'"))
                        && q.next();
        m_countsChecked = m_opening;
    }
    if (!m_keepsCounts)
        return std::nullopt;
    const std::shared_ptr<QSqlQuery> kept = preparedQuery(QStringLiteral("SELECT TABLE_NAME, CHANGES FROM TABLE_CHANGES"));
    QSqlQuery &q = *kept;
    if (!q.exec())
        throw DataError::fromSql(q.lastError());
    qint64 sum = 0;
    qsizetype found = 0;
    while (q.next()) {
        const QString name = q.value(0).toString();
        for (const QString &table : tables) {
            if (name.compare(table, Qt::CaseInsensitive) == 0) {
                sum += q.value(1).toLongLong();
                ++found;
            }
        }
    }
    const QSqlError error = q.lastError();
    q.finish();
    if (error.isValid())
        throw DataError::fromSql(error);
    if (found != tables.size())
        return std::nullopt;
    return sum;
}

std::shared_ptr<QSqlQuery> Connection::preparedQuery(const QString &text)
{
    QSqlDatabase db = database();
    const auto kept = m_prepared.find(text);
    if (kept != m_prepared.end())
        return kept->second;
    // The few statements a window reads over and over; others come and go.
    constexpr size_t MaxKept = 64;
    if (m_prepared.size() >= MaxKept)
        m_prepared.clear();
    auto q = std::make_shared<QSqlQuery>(db);
    q->setForwardOnly(true);
    if (!q->prepare(text))
        throw DataError::fromSql(q->lastError());
    m_prepared.emplace(text, q);
    return q;
}

void Connection::close()
{
    // The statements prepared on the database go before it.
    m_prepared.clear();
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Only once SQLite has closed the file (see FileLock).
    m_fileLock.unlock();
    m_readOnly = false;
}

void Connection::open()
{
    close();
    if (m_location.isEmpty())
        throw DataError(QStringLiteral("Не указано, какую базу данных открыть."));
    const QString path = location();
    storefile::checkFile(path);

    // The store tool holds an exclusive lock while it replaces the store. On
    // a file system without such locks the store opens without one: the lock
    // only keeps the tool away, SQLite's own locking is unaffected.
    if (m_fileLock.tryLock(path, FileLock::Shared) == FileLock::Busy)
        throw DataError(storefile::busy(path));

    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // mode=rw: open the existing file for reading and writing, never create it.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open())
            failure = storefile::openFailure(db.lastError(), path);
        else
            failure = setUp(db, path);
        if (failure.isEmpty()) {
            m_readOnly = openedReadOnly(db);
            m_reportsChanges = reportChanges(db, this, &Connection::rowChanged);
        }
    }
    if (!failure.isEmpty()) {
        close();
        throw DataError(failure);
    }
    m_path = path;
    // Unique among all connections of the process, so that no two stamps
    // of different openings are ever equal.
    static std::atomic<quint64> openings{0};
    m_opening = ++openings;
    Q_EMIT opened();
}

// The first statements on a newly opened store: they roll back what a crash
// left unfinished (SQLite does so on the first read), read the schema, check
// the store's identity and version, set the connection up and bring an older
// store up to date. Returns the failure, empty when the store is ready.
QString Connection::setUp(QSqlDatabase &db, const QString &path)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next())
        return storefile::openFailure(q.lastError(), path);
    const qint64 appId = q.value(0).toLongLong();
    q.finish();
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return storefile::openFailure(q.lastError(), path);
    const int version = q.value(0).toInt();
    q.finish();
    // Reads every page of the schema: a damaged one is found now, not by the
    // first window that reads a list.
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) || !q.next())
        return storefile::openFailure(q.lastError(), path);
    q.finish();

    if (m_applicationId != 0 && appId != m_applicationId)
        return storefile::notOurs(path);
    if (m_maxVersion != 0 && version > m_maxVersion)
        return QStringLiteral("База данных «%1» создана более новой версией программы "
                              "(версия схемы %2, программа знает версии до %3).")
            .arg(native(path)).arg(version).arg(m_maxVersion);
    if (m_maxVersion != 0 && version < 1)
        return storefile::notOurs(path);

    // foreign_keys: the relations are enforced.
    // journal_mode=DELETE with synchronous=EXTRA: a statement that has
    // returned is committed durably. SQLite syncs the rollback journal before
    // it writes the store, syncs the store, deletes the journal and, with
    // EXTRA, also syncs the folder, so the deletion is on disk too. A commit
    // then survives a crash of the program or of the system and a power cut
    // (on a disk that keeps what it reports synced); an unfinished statement
    // is rolled back on the next open. At rest the store is the single file.
    // cache_size 8 MiB, mmap_size 0: measured on a store of 100,000 orders
    // and 1,000,000 lines (49 MB), which the system keeps in its file cache,
    // neither a larger page cache nor a memory map made the lists, the sums
    // or the next advance measurably faster, while a map counts every page
    // read into the program's resident memory (+45 MB for the orders list).
    // 8 MiB holds the inner pages of the tables and indexes and the pages of
    // a large write, so a big delete or an upgrade seldom spills before its
    // commit.
    for (const char *pragma : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = DELETE",
                               "PRAGMA synchronous = EXTRA", "PRAGMA cache_size = -8192",
                               "PRAGMA mmap_size = 0"}) {
        if (!q.exec(QString::fromLatin1(pragma))) {
            const QSqlError error = q.lastError();
            const int code = storefile::sqliteCode(error);
            if (code == storefile::SqliteBusy || code == storefile::SqliteLocked)
                return storefile::busy(path);
            return QStringLiteral("Не удалось настроить базу данных «%1»: %2")
                .arg(native(path), DataError::fromSql(error).message());
        }
        q.finish();
    }

    if (m_upgrade && m_maxVersion != 0 && version < m_maxVersion) {
        try {
            m_upgrade(db, version);
        } catch (const DataError &e) {
            return QStringLiteral("Не удалось обновить базу данных «%1» с версии схемы %2 до %3: %4")
                .arg(native(path)).arg(version).arg(m_maxVersion).arg(e.message());
        }
    }
    // Texts sort in the Russian alphabetical order. Should the store refuse,
    // SQLite's own order stays: a sort, not a reason to refuse the store.
    collation::install(db);
    return {};
}

} // namespace tarvo
