#pragma once

#include "data/FileLock.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

namespace tarvo {

// The program's single connection to the data store: the file handed in by
// the program's entry point (Tarvo.mdb in the working directory) or a tool's
// option. It is created closed and opens
// itself on first use; a failed open leaves it closed, so the next use tries
// again. It never creates the file. Every statement commits at once, except
// inside a WriteTransaction: a write that must decide on what it reads (a
// save compared with the stored record, the accrual of an advance) holds the
// store's write lock from its first read to its commit.
//
// A store SQLite could only open for reading (the file's rights, a read-only
// disk) is read as usual and refuses every write with the store's message;
// once the file may be written again, the next use opens the connection anew,
// so that a save works without a restart.
//
// A failed open says which of these it met: no file; a store busy in another
// program (or being replaced by the store tool); a damaged store; a file that
// is no store of this program; a store of a newer version. While open, the
// connection holds a shared FileLock on the file, so the store tool does not
// replace a store the program is using.
class Connection : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *FileName = "Tarvo.mdb";

    // `location`: the store to open (see setLocation()).
    explicit Connection(const QString &location, QObject *parent = nullptr);
    ~Connection() override;

    // The connection every data set and procedure uses unless told otherwise.
    static Connection *defaultConnection();
    static void setDefaultConnection(Connection *connection);
    // The stores in use, for the output files that must never be written
    // over one (data/OutputFile.h): the default connection's.
    static QStringList storesInUse();

    // The store's identity: a file whose application id differs, or whose
    // schema version is newer than `maxVersion`, is refused. 0 = not checked.
    void setExpectedIdentity(qint32 applicationId, int maxVersion);

    // Brings a store of an older version (1 up to the expected one) up to
    // date on open: called with the open database and the store's version,
    // it throws a DataError saying why when it fails. Without it an older
    // store is opened as it is.
    using Upgrade = std::function<void(const QSqlDatabase &db, int fromVersion)>;
    void setUpgrade(Upgrade upgrade);

    // The store of the working folder, "Tarvo.mdb": what the program and its
    // tools open unless told otherwise. Being relative, it is taken in the
    // working folder of the moment the store is opened.
    static QString workingFolderStore();

    // The store to open, handed in by whoever makes the connection: the path
    // of the store's file, a relative one taken in the working folder when
    // the store is opened. Closes an open connection. An empty location is
    // refused on open.
    void setLocation(const QString &location);
    // The store's file as an absolute path: the one open, else the one the
    // next open would take; empty without a location.
    QString location() const;

    bool isOpen() const;
    // Open, and for reading only (see above).
    bool isReadOnly() const;
    // The open database; opens the connection first when it is closed.
    // Throws DataError with a plain message saying what is wrong and where.
    QSqlDatabase database();
    void close();

    // Writes: whoever writes through this connection (a data set's post, a
    // procedure) tells it first, with the table written (empty: a procedure,
    // which may write to any). A listener may throw: the write is then not
    // made. A store that does not report its changed rows counts each write
    // as a change to every table.
    using WriteListener = std::function<void(const QString &table)>;
    int addWriteListener(WriteListener listener);
    void removeWriteListener(int id);
    void beforeWrite(const QString &table);

    // THE ONE RULE FOR WHAT IS KEPT. Anything kept from a read of the store
    // (a list, its keys, a count, totals, the goods of a lookup) is valid
    // exactly as long as the change stamp taken before that read is still
    // the stamp now. The stamp moves with every commit that may have touched
    // what was read:
    // - a commit of another connection or program: to one of the tables
    //   the stamp names, as the store's own change counts tell
    //   (TABLE_CHANGES, moved by the store's triggers with every row
    //   written); to any table when the stamp names none, or names a table
    //   the store does not count, or the store keeps no counts (the store's
    //   data version, which cannot tell which tables);
    // - a change through this connection to a row of a table the stamp
    //   names, as the store itself reports it row by row, triggers'
    //   changes to other tables included (so no list of what a trigger
    //   writes is kept anywhere); every change when the stamp names none;
    // - the connection opened anew.
    // A keeper takes the stamp before it reads, compares it when it is about
    // to use what it kept, and reads again when it differs. It names the
    // tables it read from only when it knows them all (a view's tables
    // included); a data set, reading any statement, names none. Prepared
    // statements (preparedQuery) hold no data and are outside the rule; the
    // store prepares them anew when its schema changes.
    struct ChangeStamp
    {
        quint64 opened = 0;
        qint64 dataVersion = -1;
        quint64 writes = 0;
        bool operator==(const ChangeStamp &) const = default;
    };
    // The stamp of `tables` (names, case ignored); of every table when none
    // is named. Opens the connection when it is closed. One cheap pragma.
    ChangeStamp changeStamp(const QStringList &tables = {});

    // A forward-only query of `text`, prepared once and kept for the next
    // reading of the same text while the connection stays open (the store
    // parses a statement in about the time it reads a page of it). The
    // caller binds, executes, reads and finishes it, holding the pointer
    // while it does: another statement asked for meanwhile (a savepoint
    // around a write) may drop it from the kept ones, but never frees it
    // under its holder. Throws DataError when the store cannot prepare the
    // text.
    std::shared_ptr<QSqlQuery> preparedQuery(const QString &text);

Q_SIGNALS:
    void opened();

private:
    void open();
    QString setUp(QSqlDatabase &db, const QString &path);

    QString m_name;
    qint32 m_applicationId = 0;
    int m_maxVersion = 0;
    Upgrade m_upgrade;
    FileLock m_fileLock;
    QString m_location;         // as handed in
    QString m_path;             // the file open, absolute
    bool m_readOnly = false;    // SQLite opened it for reading only
    QMap<int, WriteListener> m_writeListeners;
    int m_nextWriteListener = 1;
    quint64 m_opening = 0;             // this opening, among all of the process
    // Changes through this connection, counted by the store's report of
    // each changed row (see the one rule above): in all and by table name in
    // capitals. `m_counted` is the table whose change was counted last,
    // until a stamp is taken: the rows of one statement count once.
    static void rowChanged(void *connection, int operation, const char *database, const char *table,
                           qint64 rowid);
    quint64 m_writes = 0;
    QHash<QByteArray, quint64> m_tableWrites;
    QByteArray m_counted;
    bool m_reportsChanges = false;     // the store reports each changed row
    // The change counts of `tables` summed, when the store counts every one
    // of them; none otherwise.
    std::optional<qint64> tableChanges(const QStringList &tables);
    quint64 m_countsChecked = 0;       // the opening whose store was looked at
    bool m_keepsCounts = false;        // that store has TABLE_CHANGES
    std::unordered_map<QString, std::shared_ptr<QSqlQuery>> m_prepared;
};

} // namespace tarvo
