#pragma once

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "tests/store/StoreFixture.h"

#include <QDir>
#include <QString>

#include <memory>

// A fresh store in a temporary folder made the working folder, with the data
// module's connection, as the program reaches its store.
namespace reporttest {

class DocStore
{
public:
    DocStore() : m_saved(QDir::currentPath()), m_dm(std::make_unique<tarvo::TDM>())
    {
        if (m_store.error().isEmpty())
            QDir::setCurrent(m_store.folder());
    }
    ~DocStore()
    {
        m_dm->ADO()->close();
        QDir::setCurrent(m_saved);
    }
    DocStore(const DocStore &) = delete;
    DocStore &operator=(const DocStore &) = delete;

    QString error() const { return m_store.error(); }
    StoreFixture &store() { return m_store; }
    tarvo::TDM *dm() const { return m_dm.get(); }

    // Accrues the next advance due through Add_Avans, as the advances
    // window does; its key, or -1 when the store refused.
    int accrue()
    {
        if (!m_store.call(QStringLiteral("Add_Avans")).isEmpty())
            return -1;
        return m_store.scalar(QStringLiteral("SELECT max(ID_AVANS) FROM AVANS")).toInt();
    }

private:
    QString m_saved;
    StoreFixture m_store;
    std::unique_ptr<tarvo::TDM> m_dm;
};

} // namespace reporttest
