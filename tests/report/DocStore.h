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

    // An advance written directly, dated `date`, of `raw` ten-thousandths.
    int addAdvance(const QDate &date, qint64 raw)
    {
        const StoreFixture::Result r = m_store.exec(QStringLiteral("INSERT INTO AVANS (Data, SUMMA) VALUES (?, ?)"),
                                                    {StoreFixture::iso(date), raw});
        if (!r.error.isEmpty())
            return -1;
        return m_store.scalar(QStringLiteral("SELECT max(ID_AVANS) FROM AVANS")).toInt();
    }

private:
    QString m_saved;
    StoreFixture m_store;
    std::unique_ptr<tarvo::TDM> m_dm;
};

} // namespace reporttest
