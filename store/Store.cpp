#include "store/Store.h"

#include "store/StoreConnection.h"
#include "store/StoreDemo.h"
#include "store/StoreReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>

#include <functional>

namespace tarvo::store {

namespace {

constexpr int SchemaVersionValue = 4;
constexpr qint32 ApplicationIdValue = 0x54415256; // "TARV"

const char *const TablesScript = ":/tarvo/store/schema.sql";
// The number of orders: written with the tables, added by an upgrade from
// version 2 or earlier.
const char *const CountsScript = ":/tarvo/store/counts.sql";
// The tables' change counts: written with the tables, added by an upgrade
// from version 3 or earlier.
const char *const ChangesScript = ":/tarvo/store/changes.sql";
// Laid on a new store after the tables, and anew on an upgraded one.
const char *const DefinitionScripts[] = {
    ":/tarvo/store/indexes.sql",
    ":/tarvo/store/rules.sql",
    ":/tarvo/store/queries.sql",
    ":/tarvo/store/procedures.sql",
};

// The procedures without parameters are tables (procedures.sql); an
// upgrade drops them with the views and triggers and lays them anew.
const char *const ProcedureTables[] = {"Add_Avans", "DElete_Avans"};

void runDefinition(const QSqlDatabase &db)
{
    for (const char *script : DefinitionScripts)
        runScript(db, QString::fromLatin1(script));
}

void pragmaSet(const QSqlDatabase &db)
{
    exec(db, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationIdValue));
    exec(db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersionValue));
}

// Writes a complete store into a temporary file next to `path`, lets `fill`
// add data in the same transaction and only then puts the file in place.
// On a failure the temporary file goes with `temp` and the place is left as
// it was.
void build(const QString &path, bool overwrite, QStringList *notes,
           const std::function<void(const QSqlDatabase &)> &fill)
{
    const QFileInfo target(path);
    if (target.exists() && !overwrite)
        throw StoreError(QStringLiteral("Файл «%1» уже существует").arg(path));
    if (target.exists() && !target.isFile())
        throw StoreError(QStringLiteral("«%1» не является файлом").arg(path));
    if (!target.absoluteDir().exists())
        throw StoreError(QStringLiteral("Папка «%1» не существует").arg(target.absolutePath()));

    StoreReplacement replacement;
    replacement.prepare(path, notes);

    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw StoreError(QStringLiteral("Не удалось создать файл в папке «%1»: %2")
                             .arg(target.absolutePath(), temp.errorString()));
    temp.close();

    {
        StoreConnection connection(temp.fileName(), StoreConnection::Create);
        connection.open();
        const QSqlDatabase db = connection.db();
        exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        transaction(db, QStringLiteral("BEGIN"), [&] {
            runScript(db, QString::fromLatin1(TablesScript));
            runScript(db, QString::fromLatin1(CountsScript));
            runScript(db, QString::fromLatin1(ChangesScript));
            runDefinition(db);
            pragmaSet(db);
            if (fill)
                fill(db);
        });
    }

    QFile::setPermissions(temp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                               | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    replacement.commit(temp.fileName(), notes);
    temp.setAutoRemove(false);
}

// What changes from version 1, before the definition is laid anew: the line
// index gains its covering columns, and dates written with a time of day
// ("2026-12-31 00:00:00", "2026-12-31T00:00:00", which the period filters
// never matched) keep their date only. Runs while no trigger exists.
void upgradeFrom1(const QSqlDatabase &db)
{
    exec(db, QStringLiteral("DROP INDEX IF EXISTS ORDER_LINE_ORDER"));
    const char *const dateColumns[][2] = {
        {"\"ORDER\"", "DATE"}, {"DISTRIBUTOR", "BIRTHDAY"}, {"AVANS", "Data"}};
    for (const auto &column : dateColumns)
        exec(db, QStringLiteral("UPDATE %1 SET %2 = substr(%2, 1, 10) "
                                "WHERE typeof(%2) = 'text' AND length(%2) > 10 "
                                "AND substr(%2, 1, 10) = date(substr(%2, 1, 10), '+0 days') "
                                "AND substr(%2, 11, 1) IN (' ', 'T')")
                     .arg(QLatin1String(column[0]), QLatin1String(column[1])));
}

void dropStoredObjects(const QSqlDatabase &db)
{
    QStringList drops;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_schema "
                                   "WHERE type IN ('trigger', 'view') ORDER BY type")))
            throw StoreError(errorText(q.lastError()));
        while (q.next())
            drops << QStringLiteral("DROP %1 \"%2\"").arg(q.value(0).toString().toUpper(),
                                                           q.value(1).toString());
    }
    for (const char *table : ProcedureTables)
        drops << QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table));
    for (const QString &drop : std::as_const(drops))
        exec(db, drop);
}

// Copies the file of the open store `db` to "FILE.bak" (or the next free
// name) and syncs the copy.
void keepCopyOfOpenStore(const QSqlDatabase &db)
{
    QString file;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA database_list")))
            throw StoreError(errorText(q.lastError()));
        while (q.next()) {
            if (q.value(1).toString() == QLatin1String("main"))
                file = q.value(2).toString();
        }
    }
    // A store held in memory (the tests') has no file to copy.
    if (!file.isEmpty())
        keepCopy(file);
}

} // namespace

int schemaVersion()
{
    return SchemaVersionValue;
}

qint32 applicationId()
{
    return ApplicationIdValue;
}

QStringList definitionScripts()
{
    QStringList result{QString::fromLatin1(TablesScript), QString::fromLatin1(CountsScript),
                       QString::fromLatin1(ChangesScript)};
    for (const char *script : DefinitionScripts)
        result << QString::fromLatin1(script);
    return result;
}

void create(const QString &path, bool overwrite, QStringList *notes)
{
    build(path, overwrite, notes, {});
}

void demo(const QString &path, bool overwrite, QStringList *notes)
{
    build(path, overwrite, notes, [](const QSqlDatabase &db) { fillDemo(db); });
}

void upgrade(const QSqlDatabase &db, int fromVersion)
{
    if (fromVersion >= SchemaVersionValue)
        return;
    if (fromVersion < 1)
        throw StoreError(QStringLiteral("Версия схемы %1 неизвестна").arg(fromVersion));
    transaction(db, QStringLiteral("BEGIN IMMEDIATE"), [&] {
        // The store as it was is kept beside it before anything changes; the
        // transaction keeps every writer away while it is copied.
        keepCopyOfOpenStore(db);
        dropStoredObjects(db);
        if (fromVersion == 1)
            upgradeFrom1(db);
        // Version 3 keeps the number of orders; it is counted once here,
        // before the triggers that keep it from now on are laid.
        if (fromVersion <= 2)
            runScript(db, QString::fromLatin1(CountsScript));
        // Version 4 counts the changes of each table.
        if (fromVersion <= 3)
            runScript(db, QString::fromLatin1(ChangesScript));
        runDefinition(db);
        exec(db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersionValue));
    });
}

int writeCommand(const QString &path, bool force, const std::function<void(QStringList *notes)> &write,
                 const QString &done, QTextStream &out, QTextStream &err)
{
    if (QFileInfo::exists(path) && !force) {
        err << QStringLiteral("Файл «%1» уже существует; чтобы заменить его, укажите --force\n").arg(path);
        return 1;
    }
    QStringList notes;
    QString failure;
    try {
        write(&notes);
    } catch (const StoreError &e) {
        failure = e.message();
    }
    for (const QString &line : std::as_const(notes))
        out << line << '\n';
    if (!failure.isEmpty()) {
        err << QStringLiteral("Ошибка: %1\n").arg(failure);
        return 1;
    }
    out << done << '\n';
    return 0;
}

} // namespace tarvo::store
