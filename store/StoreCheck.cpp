// tarvo::store::check(): what the store tool's "check" reports.

#include "store/Store.h"

#include "store/StoreConnection.h"

#include <QFileInfo>
#include <QSqlQuery>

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

QString check(const QString &path, QStringList *notes)
{
    QStringList ignored;
    if (!notes)
        notes = &ignored;
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Файл «%1» не найден").arg(path);
    if (!info.isFile())
        return QStringLiteral("«%1» не является файлом").arg(path);

    const QString journal = path + QStringLiteral("-journal");
    const QFileInfo journalInfo(journal);
    const bool unfinished = journalInfo.isFile() && journalInfo.size() > 0;
    // A crash's journal is rolled back by the first read of a connection that
    // may write, as the program's own open does; a file the user may not
    // write is only read, and its journal waits for the program.
    const bool writable = info.isWritable() && QFileInfo(info.absolutePath()).isWritable();

    QStringList problems;
    {
        StoreConnection connection(path, writable ? StoreConnection::ReadWrite : StoreConnection::ReadOnly,
                                   2000);
        const QString openError = connection.open();
        if (!openError.isEmpty())
            return QStringLiteral("Не удалось открыть «%1»: %2").arg(path, openError);
        QSqlQuery q(connection.db());

        if (!q.exec(QStringLiteral("PRAGMA application_id")) || !q.next()) {
            const QSqlError error = q.lastError();
            switch (sqliteCode(error)) {
            case SqliteBusy:
            case SqliteLocked:
                return QStringLiteral("Хранилище «%1» занято другой программой; повторите позже").arg(path);
            case SqliteCorrupt:
                return QStringLiteral("Хранилище «%1» повреждено: %2").arg(path, errorText(error));
            case SqliteReadOnly:
                if (unfinished)
                    return QStringLiteral("Сбой оставил в «%1» незавершённую запись («%2»); она будет "
                                          "откачена при следующем открытии программой, у которой есть "
                                          "право записи в файл и папку").arg(path, journal);
                [[fallthrough]];
            default:
                return QStringLiteral("«%1» не читается как файл SQLite: %2").arg(path, errorText(error));
            }
        }
        if (unfinished && !QFileInfo::exists(journal))
            *notes << QStringLiteral("Сбой оставил незавершённую запись; она откачена, хранилище "
                                     "восстановлено в состоянии до неё");
        const qint32 appId = q.value(0).toInt();
        if (appId != applicationId())
            problems << QStringLiteral("Файл не является хранилищем программы: application_id %1, "
                                       "ожидается %2").arg(appId).arg(applicationId());

        if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
            return QStringLiteral("«%1»: %2").arg(path, errorText(q.lastError()));
        const int version = q.value(0).toInt();
        if (version >= 1 && version < schemaVersion() && appId == applicationId()) {
            *notes << QStringLiteral("Версия схемы %1: программа обновит хранилище до версии %2 "
                                         "при открытии").arg(version).arg(schemaVersion());
        } else if (version != schemaVersion()) {
            problems << QStringLiteral("Версия схемы %1, ожидается %2").arg(version).arg(schemaVersion());
        }

        if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
            problems << QStringLiteral("PRAGMA integrity_check: %1").arg(errorText(q.lastError()));
        } else {
            QStringList lines;
            while (q.next())
                lines << q.value(0).toString();
            if (lines != QStringList{QStringLiteral("ok")})
                problems << QStringLiteral("Нарушена целостность файла: %1")
                                .arg(lines.join(QStringLiteral("; ")));
        }

        if (appId == applicationId() && version >= 1) {
            for (const auto &rule : Rules) {
                if (!q.exec(QString::fromUtf8(rule.sql)) || !q.next()) {
                    problems << errorText(q.lastError());
                    continue;
                }
                if (const qint64 n = q.value(0).toLongLong(); n > 0)
                    problems << QStringLiteral("Нарушают правила хранилища (строк: %1): %2")
                                    .arg(n).arg(QString::fromUtf8(rule.what));
            }
            if (q.exec(QStringLiteral("SELECT count(*) FROM SETUP")) && q.next() && q.value(0).toInt() != 1)
                problems << QStringLiteral("В таблице SETUP должна быть одна строка, а их %1").arg(q.value(0).toInt());
        }

        if (!q.exec(QStringLiteral("PRAGMA foreign_key_check"))) {
            problems << QStringLiteral("PRAGMA foreign_key_check: %1").arg(errorText(q.lastError()));
        } else {
            while (q.next())
                problems << QStringLiteral("Нарушена ссылка: таблица %1, строка %2 ссылается на "
                                           "отсутствующую запись таблицы %3")
                                .arg(q.value(0).toString(), q.value(1).toString(),
                                     q.value(2).toString());
        }
    }
    return problems.join(QLatin1Char('\n'));
}

} // namespace tarvo::store
