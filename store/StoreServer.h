#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// The store on a PostgreSQL server: the same tables, rules, procedures and
// stored queries as the file, written in the server's SQL (sql/postgresql/,
// compiled in). A store is a database of its own; its definition is laid by
// the schema's owner in one transaction.
namespace tarvo::store::server {

// The resource paths of the definition, in the order they are run.
QStringList definitionScripts();

// Lays the whole definition on an open, empty database of a PostgreSQL
// server in one transaction: on a failure nothing of it stays. Throws
// StoreError with the server's message.
void create(const QSqlDatabase &db);

// The statements of a script of the server's SQL, each without its closing
// semicolon; comments between statements are dropped, quoted texts,
// identifiers and dollar-quoted function bodies are kept whole.
QStringList statements(const QString &script);

// The version of the store's definition the database holds (its table
// STORE_VERSION); 0 when it has none.
int version(const QSqlDatabase &db);

// The message of a statement the server refused: the primary message alone
// (a rule's Russian text), without the severity, position and context the
// driver's text adds.
QString message(const QSqlError &error);

} // namespace tarvo::store::server
