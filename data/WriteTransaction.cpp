#include "data/WriteTransaction.h"

#include "data/Connection.h"
#include "data/DataError.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>

namespace tarvo {

namespace {

// Runs one of the transaction's own statements; returns the store's refusal.
std::optional<QSqlError> run(Connection *connection, const char *text)
{
    QSqlQuery q(connection->database());
    if (q.exec(QString::fromLatin1(text)))
        return std::nullopt;
    return q.lastError();
}

} // namespace

WriteTransaction::WriteTransaction(Connection *connection)
    : m_connection(connection)
{
    if (!m_connection)
        throw DataError(QStringLiteral("Нет соединения с базой данных."));
    if (const auto error = run(m_connection, "BEGIN IMMEDIATE"))
        throw DataError::fromSql(*error);
    m_active = true;
}

WriteTransaction::~WriteTransaction()
{
    if (m_active)
        rollBack();
}

void WriteTransaction::commit()
{
    if (!m_active)
        return;
    if (const auto error = run(m_connection, "COMMIT")) {
        rollBack();
        throw DataError::fromSql(*error);
    }
    m_active = false;
}

void WriteTransaction::rollBack()
{
    if (!m_active)
        return;
    m_active = false;
    // Nothing to tell when it fails: SQLite has then rolled back already
    // (an error that ends the transaction) or the connection is gone.
    if (m_connection->isOpen())
        run(m_connection, "ROLLBACK");
}

} // namespace tarvo
