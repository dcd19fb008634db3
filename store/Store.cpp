#include "store/Store.h"

#include "store/StoreConnection.h"
#include "store/StoreDemo.h"
#include "store/StoreReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <functional>

namespace tarvo::store {

namespace {

constexpr int SchemaVersionValue = 2;
constexpr qint32 ApplicationIdValue = 0x54415256; // "TARV"

const char *const TablesScript = ":/tarvo/store/schema.sql";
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

QString runDefinition(const QSqlDatabase &db)
{
    for (const char *script : DefinitionScripts) {
        const QString error = runScript(db, QString::fromLatin1(script));
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString pragmaSet(const QSqlDatabase &db)
{
    QString error = exec(db, QStringLiteral("PRAGMA application_id = %1").arg(ApplicationIdValue));
    if (error.isEmpty())
        error = exec(db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersionValue));
    return error;
}

// Writes a complete store into a temporary file next to `path`, lets `fill`
// add data in the same transaction and only then puts the file in place.
QString build(const QString &path, bool overwrite, QStringList *notes,
              const std::function<QString(const QSqlDatabase &)> &fill)
{
    const QFileInfo target(path);
    if (target.exists() && !overwrite)
        return QStringLiteral("Файл «%1» уже существует").arg(path);
    if (target.exists() && !target.isFile())
        return QStringLiteral("«%1» не является файлом").arg(path);
    if (!target.absoluteDir().exists())
        return QStringLiteral("Папка «%1» не существует").arg(target.absolutePath());

    StoreReplacement replacement;
    QString error = replacement.prepare(path, notes);
    if (!error.isEmpty())
        return error;

    QTemporaryFile temp(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return QStringLiteral("Не удалось создать файл в папке «%1»: %2")
            .arg(target.absolutePath(), temp.errorString());
    temp.close();

    {
        StoreConnection connection(temp.fileName(), StoreConnection::Create);
        error = connection.open();
        if (error.isEmpty()) {
            const QSqlDatabase db = connection.db();
            error = exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
            if (error.isEmpty())
                error = exec(db, QStringLiteral("BEGIN"));
            if (error.isEmpty())
                error = runScript(db, QString::fromLatin1(TablesScript));
            if (error.isEmpty())
                error = runDefinition(db);
            if (error.isEmpty())
                error = pragmaSet(db);
            if (error.isEmpty() && fill)
                error = fill(db);
            if (error.isEmpty())
                error = exec(db, QStringLiteral("COMMIT"));
            else
                exec(db, QStringLiteral("ROLLBACK"));
        }
    }
    if (!error.isEmpty())
        return error;

    QFile::setPermissions(temp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser
                                               | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    error = replacement.commit(temp.fileName(), notes);
    if (!error.isEmpty())
        return error;
    temp.setAutoRemove(false);
    return {};
}

// What changes from version 1, before the definition is laid anew: the line
// index gains its covering columns, and dates written with a time of day
// ("2026-12-31 00:00:00", "2026-12-31T00:00:00", which the period filters
// never matched) keep their date only. Runs while no trigger exists.
QString upgradeFrom1(const QSqlDatabase &db)
{
    QString error = exec(db, QStringLiteral("DROP INDEX IF EXISTS ORDER_LINE_ORDER"));
    const char *const dateColumns[][2] = {
        {"\"ORDER\"", "DATE"}, {"DISTRIBUTOR", "BIRTHDAY"}, {"AVANS", "Data"}};
    for (const auto &column : dateColumns) {
        if (!error.isEmpty())
            break;
        error = exec(db, QStringLiteral("UPDATE %1 SET %2 = substr(%2, 1, 10) "
                                        "WHERE typeof(%2) = 'text' AND length(%2) > 10 "
                                        "AND substr(%2, 1, 10) = date(substr(%2, 1, 10), '+0 days') "
                                        "AND substr(%2, 11, 1) IN (' ', 'T')")
                                .arg(QLatin1String(column[0]), QLatin1String(column[1])));
    }
    return error;
}

QString dropStoredObjects(const QSqlDatabase &db)
{
    QStringList drops;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT type, name FROM sqlite_schema "
                                   "WHERE type IN ('trigger', 'view') ORDER BY type")))
            return errorText(q.lastError());
        while (q.next())
            drops << QStringLiteral("DROP %1 \"%2\"").arg(q.value(0).toString().toUpper(),
                                                           q.value(1).toString());
    }
    for (const char *table : ProcedureTables)
        drops << QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(table));
    for (const QString &drop : std::as_const(drops)) {
        const QString error = exec(db, drop);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// Copies the file of the open store `db` to "FILE.bak" (or the next free
// name) and syncs the copy.
QString keepCopyOfOpenStore(const QSqlDatabase &db)
{
    QString file;
    {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA database_list")))
            return errorText(q.lastError());
        while (q.next()) {
            if (q.value(1).toString() == QLatin1String("main"))
                file = q.value(2).toString();
        }
    }
    // A store held in memory (the tests') has no file to copy.
    if (file.isEmpty())
        return {};
    return keepCopy(file, nullptr);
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
    QStringList result{QString::fromLatin1(TablesScript)};
    for (const char *script : DefinitionScripts)
        result << QString::fromLatin1(script);
    return result;
}

QString create(const QString &path, bool overwrite, QStringList *notes)
{
    return build(path, overwrite, notes, {});
}

QString demo(const QString &path, bool overwrite, QStringList *notes)
{
    return build(path, overwrite, notes, [](const QSqlDatabase &db) { return fillDemo(db); });
}

QString upgrade(const QSqlDatabase &db, int fromVersion)
{
    if (fromVersion >= SchemaVersionValue)
        return {};
    if (fromVersion < 1)
        return QStringLiteral("Версия схемы %1 неизвестна").arg(fromVersion);
    QString error = exec(db, QStringLiteral("BEGIN IMMEDIATE"));
    if (!error.isEmpty())
        return error;
    // The store as it was is kept beside it before anything changes; the
    // transaction keeps every writer away while it is copied.
    error = keepCopyOfOpenStore(db);
    if (error.isEmpty())
        error = dropStoredObjects(db);
    if (error.isEmpty() && fromVersion == 1)
        error = upgradeFrom1(db);
    if (error.isEmpty())
        error = runDefinition(db);
    if (error.isEmpty())
        error = exec(db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersionValue));
    if (error.isEmpty())
        error = exec(db, QStringLiteral("COMMIT"));
    if (!error.isEmpty())
        exec(db, QStringLiteral("ROLLBACK"));
    return error;
}

} // namespace tarvo::store
