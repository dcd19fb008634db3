#pragma once

// Helpers shared by the parts of the data set: the statement text with its
// named parameters, name comparison and the store's declared column types.
// Internal to the data layer.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;
class QSqlQuery;

namespace tarvo::dataset {

// The statement with its ":NAME" parameters replaced by positional "?", and
// the names in order. Quoted texts, quoted names and comments are left alone.
struct Translated
{
    QString text;
    QStringList names;
};

Translated translate(const QString &sql);

// Field and parameter names compare without regard to case.
bool sameName(const QString &a, const QString &b);

// The declared types of the statement's result columns, from SQLite itself.
QList<QByteArray> declaredTypes(const QSqlQuery &q, int columns);

// The columns of `table` in the store, upper-cased, for matching field names.
QStringList tableColumns(QSqlDatabase &db, const QString &table);

} // namespace tarvo::dataset
