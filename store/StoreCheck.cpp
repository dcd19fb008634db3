// tarvo::store::check(): what the store tool's "check" reports.

#include "store/Store.h"

#include "store/StoreConnection.h"

#include "data/DataError.h"
#include "data/StoreErrorText.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

namespace tarvo::store {

namespace {

// The rules of rules.sql as counts of the rows that break them: rows a store
// may hold from before a rule existed (an upgraded store keeps its rows) or
// from a client that bypassed the rules.
#define TARVO_DATE_OK(c) "coalesce(typeof(" c ") = 'text' AND " c " = date(" c ", '+0 days') " \
                         "AND " c " BETWEEN '1900-01-01' AND '9999-12-31', 0)"
const struct
{
    const char *sql;
    const char *what;
} Rules[] = {
    {"SELECT count(*) FROM GOOD WHERE typeof(PRICE) <> 'integer' OR PRICE < 0 OR PRICE > 9000000000",
     "товары с ценой не от 0 до 900 000 руб. в десятитысячных долях"},
    {"SELECT count(*) FROM ORDER_LINE WHERE typeof(QUANTITY) <> 'integer' OR QUANTITY < 0 OR QUANTITY > 100000",
     "строки заказов с количеством не от 0 до 100 000"},
    {"SELECT count(*) FROM \"ORDER\" WHERE NOT " TARVO_DATE_OK("DATE"),
     "заказы с датой не в виде ГГГГ-ММ-ДД от 01.01.1900 до 31.12.9999"},
    {"SELECT count(*) FROM DISTRIBUTOR WHERE BIRTHDAY IS NOT NULL AND NOT " TARVO_DATE_OK("BIRTHDAY"),
     "дистрибьюторы с датой рождения не в виде ГГГГ-ММ-ДД от 01.01.1900 до 31.12.9999"},
    {"SELECT count(*) FROM AVANS WHERE NOT " TARVO_DATE_OK("Data")
     " OR typeof(SUMMA) <> 'integer' OR SUMMA < 0",
     "авансы с датой не в виде ГГГГ-ММ-ДД или с суммой не от 0 в десятитысячных долях"},
};
#undef TARVO_DATE_OK

} // namespace

namespace {

// The tables every store of the program has; a file carrying the program's
// application id without them is some other program's file.
const char *const Tables[] = {"DISTRIBUTOR", "GOOD", "ORDER", "ORDER_LINE", "SETUP", "AVANS"};

// What a failed statement of the check says, in Russian with SQLite's text
// in brackets.
QString failureText(const QSqlError &error)
{
    return storeErrorText(errorText(error), sqliteCode(error));
}

// What is wrong with the number of orders the store keeps (version 3 on):
// ORDER_COUNT must hold one row equal to the orders counted. Empty when it
// is right.
QString orderCountProblem(QSqlQuery &q)
{
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'ORDER_COUNT'"))
        || !q.next())
        return failureText(q.lastError());
    if (q.value(0).toInt() == 0)
        return QStringLiteral("Нет таблицы ORDER_COUNT, в которой хранилище ведёт число заказов");
    if (!q.exec(QStringLiteral("SELECT (SELECT count(*) FROM ORDER_COUNT), (SELECT ORDERS FROM ORDER_COUNT), "
                               "(SELECT count(*) FROM \"ORDER\")"))
        || !q.next())
        return failureText(q.lastError());
    const int rows = q.value(0).toInt();
    if (rows != 1)
        return QStringLiteral("В таблице ORDER_COUNT должна быть одна строка, а их %1").arg(rows);
    const QVariant kept = q.value(1);
    const qint64 counted = q.value(2).toLongLong();
    if (kept.isNull() || kept.toLongLong() != counted)
        return QStringLiteral("Число заказов в ORDER_COUNT (%1) не совпадает с числом заказов в таблице ORDER (%2)")
            .arg(kept.isNull() ? QStringLiteral("пусто") : kept.toString())
            .arg(counted);
    return {};
}

// The problems of the store at `path`; a file that is no store of the
// program, or a damaged one, has one.
QStringList findProblems(const QString &path, QStringList &notes, int &version, bool &usable)
{
    try {
        storefile::checkFile(path);
    } catch (const DataError &e) {
        return {e.message()};
    }
    const QFileInfo info(path);

    const QString journal = path + QStringLiteral("-journal");
    const QFileInfo journalInfo(journal);
    const bool unfinished = journalInfo.isFile() && journalInfo.size() > 0;
    // A crash's journal is rolled back by the first read of a connection that
    // may write, as the program's own open does; a file the user may not
    // write is only read, and its journal waits for the program.
    const bool writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();

    StoreConnection connection(path, writable ? StoreConnection::ReadWrite : StoreConnection::ReadOnly, 2000);
    try {
        connection.open();
    } catch (const StoreError &e) {
        return {QStringLiteral("Не удалось открыть «%1»: %2").arg(path, e.message())};
    }
    QSqlQuery q(connection.db());

    if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next()) {
        const QSqlError error = q.lastError();
        switch (sqliteCode(error)) {
        case SqliteBusy:
        case SqliteLocked:
            return {storefile::busy(path)};
        case SqliteCorrupt:
            return {failureText(error)};
        case SqliteReadOnly:
        case SqliteIoErr:
            if (unfinished)
                return {QStringLiteral("Сбой оставил в «%1» незавершённую запись («%2»); откатить её может "
                                      "только программа, у которой есть право записи в файл и в его папку "
                                      "«%3»: она откатит запись при следующем открытии")
                    .arg(path, journal, info.absolutePath())};
            break;
        case SqliteNotADatabase:
            return {storefile::notOurs(path, QStringLiteral("это не файл базы данных SQLite"))};
        default:
            break;
        }
        return {QStringLiteral("«%1» не читается как хранилище: %2").arg(path, failureText(error))};
    }
    if (unfinished && !QFileInfo::exists(journal))
        notes << QStringLiteral("Сбой оставил незавершённую запись; она откачена, хранилище "
                                 "восстановлено в состоянии до неё");
    const qint32 appId = q.value(0).toInt();
    if (appId != applicationId())
        return {storefile::notOurs(path, QStringLiteral("в нём нет метки программы (application_id %1, ожидается %2)")
                           .arg(appId).arg(applicationId()))};

    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return {QStringLiteral("«%1»: %2").arg(path, failureText(q.lastError()))};
    version = q.value(0).toInt();
    if (version < 1)
        return {storefile::notOurs(path, QStringLiteral("версия схемы %1").arg(version))};
    if (version > schemaVersion())
        return {QStringLiteral("Версия схемы %1, ожидается %2").arg(version).arg(schemaVersion())};

    // The integrity of the file first: while it is damaged, every further
    // statement fails the same way and tells nothing new.
    if (!q.exec(QStringLiteral("PRAGMA integrity_check")))
        return {failureText(q.lastError())};
    QStringList lines;
    while (q.next())
        lines << q.value(0).toString();
    if (q.lastError().isValid())
        return {failureText(q.lastError())};
    if (lines != QStringList{QStringLiteral("ok")})
        return {QStringLiteral("Файл базы данных повреждён: нарушена его целостность. Восстановите базу данных "
                              "из резервной копии. (%1)").arg(lines.join(QStringLiteral("; ")))};

    QStringList missing;
    for (const char *table : Tables) {
        q.prepare(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = ?"));
        q.addBindValue(QLatin1String(table));
        if (!q.exec() || !q.next())
            return {QStringLiteral("«%1»: %2").arg(path, failureText(q.lastError()))};
        if (q.value(0).toInt() == 0)
            missing << QLatin1String(table);
    }
    if (!missing.isEmpty())
        return {storefile::notOurs(path, QStringLiteral("в нём нет таблиц %1").arg(missing.join(QStringLiteral(", "))))};
    usable = true;

    QStringList problems;
    for (const auto &rule : Rules) {
        if (!q.exec(QString::fromUtf8(rule.sql)) || !q.next()) {
            problems << failureText(q.lastError());
            continue;
        }
        if (const qint64 n = q.value(0).toLongLong(); n > 0)
            problems << QStringLiteral("Нарушают правила хранилища (строк: %1): %2")
                            .arg(n).arg(QString::fromUtf8(rule.what));
    }
    if (q.exec(QStringLiteral("SELECT count(*) FROM SETUP")) && q.next() && q.value(0).toInt() != 1)
        problems << QStringLiteral("В таблице SETUP должна быть одна строка, а их %1").arg(q.value(0).toInt());

    if (version >= 3) {
        if (const QString problem = orderCountProblem(q); !problem.isEmpty())
            problems << problem;
    }

    if (!q.exec(QStringLiteral("PRAGMA foreign_key_check"))) {
        problems << QStringLiteral("Не удалось проверить ссылки между таблицами: %1").arg(failureText(q.lastError()));
    } else {
        while (q.next())
            problems << QStringLiteral("Нарушена ссылка: таблица %1, строка %2 ссылается на "
                                       "отсутствующую запись таблицы %3")
                            .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    }
    problems.removeDuplicates();
    return problems;
}

} // namespace

CheckReport check(const QString &path)
{
    CheckReport report;
    report.problems = findProblems(path, report.notes, report.version, report.usable);
    return report;
}

int checkCommand(const QString &path, QTextStream &out, QTextStream &err)
{
    const CheckReport report = check(path);
    const int version = report.version;
    if (!report.isSound()) {
        err << QStringLiteral("Хранилище «%1» не в порядке:\n").arg(path);
        for (const QString &line : report.problems)
            err << QStringLiteral("  ") << line << '\n';
        for (const QString &line : report.notes)
            err << QStringLiteral("  ") << line << '\n';
        return 1;
    }
    if (version < schemaVersion())
        out << QStringLiteral("Хранилище «%1» в порядке (версия схемы %2; программа обновит его до версии %3 "
                              "при открытии и сохранит прежний файл как «%1.bak»)\n")
                   .arg(path).arg(version).arg(schemaVersion());
    else
        out << QStringLiteral("Хранилище «%1» в порядке (версия схемы %2)\n").arg(path).arg(version);
    for (const QString &line : report.notes)
        out << QStringLiteral("  ") << line << '\n';
    return 0;
}

} // namespace tarvo::store
