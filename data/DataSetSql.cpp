// Statement text with named parameters and the parameters' values.

#include "data/DataSetSql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

namespace tarvo {

namespace dataset {

// Walks the text once: quoted parts and line comments are copied as they stand, and each ":name"
// becomes "?" with its name appended, so a name used twice is listed twice and needs a value each
// time.
Translated translate(const QString &sql)
{
    Translated out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A quote or "[" copies everything up to its closing character, which is copied too; when
        // none follows, the rest of the text is copied.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            out.text += c;
            for (++i; i < n; ++i) {
                out.text += sql[i];
                if (sql[i] == close)
                    break;
            }
            continue;
        }
        // A "--" comment is copied up to and including its newline.
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            for (; i < n && sql[i] != QLatin1Char('\n'); ++i)
                out.text += sql[i];
            if (i < n)
                out.text += sql[i];
            continue;
        }
        // Only a letter or "_" after ":" starts a name: "id = :ID_2" gives "id = ?" and the name
        // "ID_2", while "::" or ": " are copied.
        if (c == QLatin1Char(':') && i + 1 < n
            && (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_'))) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            out.text += QLatin1Char('?');
            // The loop's ++i then resumes at the first character after the name.
            i = j - 1;
            continue;
        }
        out.text += c;
    }
    return out;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The declared types of the statement's result columns, from SQLite itself.
QList<QByteArray> declaredTypes(const QSqlQuery &q, int columns)
{
    QList<QByteArray> out(columns);
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    // A query not run by the SQLite driver gives a list of empty types.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return out;
    sqlite3_stmt *stmt = *static_cast<sqlite3_stmt *const *>(handle.constData());
    if (!stmt)
        return out;
    for (int i = 0; i < columns && i < sqlite3_column_count(stmt); ++i) {
        // A result column that is an expression has no declared type and stays empty.
        if (const char *t = sqlite3_column_decltype(stmt, i))
            out[i] = QByteArray(t);
    }
    return out;
}

QStringList tableColumns(QSqlDatabase &db, const QString &table)
{
    QStringList out;
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        out << rec.fieldName(i).toUpper();
    return out;
}

} // namespace dataset

} // namespace tarvo
