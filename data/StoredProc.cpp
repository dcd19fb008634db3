/*
 * Calls a stored procedure as an insert into the view of its name. Parameter values are kept by
 * position in a list sized to the parameter definitions. execute() builds one INSERT with a
 * placeholder per parameter, binds each value converted to its parameter's type, and runs it on
 * the set connection or else the default one.
 */
#include "data/StoredProc.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/StoreValue.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace tarvo {

StoredProc::StoredProc(const QString &objectName, const QString &procedureName,
                       const QList<Param> &params, QObject *parent)
    : QObject(parent)
    , m_procedure(procedureName)
    , m_params(params)
{
    setObjectName(objectName);
    // Sizes the value list to the parameters, so that setParam can check the index against it and
    // every value starts null.
    clearParams();
}

void StoredProc::setConnection(Connection *connection)
{
    m_connection = connection;
}

void StoredProc::setParam(int index, const QVariant &value)
{
    // The message counts parameters from 1: index 0 is reported as parameter 1.
    if (index < 0 || index >= m_values.size())
        throw DataError(QStringLiteral("У процедуры «%1» нет параметра %2.").arg(m_procedure).arg(index + 1));
    m_values[index] = value;
}

QVariant StoredProc::param(int index) const
{
    // An index out of range gives an invalid QVariant, which is null, instead of throwing.
    return m_values.value(index);
}

void StoredProc::clearParams()
{
    m_values = QVariantList(m_params.size());
}

Connection *StoredProc::connection() const
{
    return m_connection ? m_connection : Connection::defaultConnection();
}

void StoredProc::execute()
{
    Connection *conn = connection();
    if (!conn)
        throw DataError(QStringLiteral("Нет соединения с базой данных."));
    QSqlDatabase db = conn->database();
    // A procedure may write to any table.
    conn->beforeWrite(QString());
    // The name is quoted by the driver, so a procedure name is never spliced into the text as it
    // stands.
    const QString name = db.driver()->escapeIdentifier(m_procedure, QSqlDriver::TableName);
    QString text = QStringLiteral("INSERT INTO ") + name;
    // With no parameters the view still takes one row, with its columns' defaults.
    if (m_params.isEmpty()) {
        text += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList marks;
        for (int i = 0; i < m_params.size(); ++i)
            marks << QStringLiteral("?");
        text += QStringLiteral(" VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    QSqlQuery q(db);
    if (!q.prepare(text))
        throw DataError::fromSql(q.lastError());
    // A value that cannot be taken as its parameter's type throws DataError here, before anything
    // is executed.
    for (int i = 0; i < m_params.size(); ++i)
        q.bindValue(i, storevalue::toStore(m_values[i], m_params[i].type));
    if (!q.exec())
        throw DataError::fromSql(q.lastError());
}

} // namespace tarvo
