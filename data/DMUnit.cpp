/*
 * Builds the connection, closed, as a child of the module and registers it as the default;
 * destruction closes it and clears that default only while it is still this one.
 */
#include "data/DMUnit.h"

#include "data/Connection.h"

namespace tarvo {

TDM::TDM(const QString &storeLocation, QObject *parent)
    : QObject(parent)
    , m_ado(new Connection(storeLocation, this))
{
    setObjectName(QStringLiteral("DM"));
    Connection::setDefaultConnection(m_ado);
}

TDM::~TDM()
{
    m_ado->close();
    if (Connection::defaultConnection() == m_ado)
        Connection::setDefaultConnection(nullptr);
}

} // namespace tarvo
