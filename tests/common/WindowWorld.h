#pragma once

// The world a window test runs in: a new store in a temporary folder made
// the working folder (the program opens the store of its working folder),
// and the data module holding the program's connection to it.

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "tests/store/StoreFixture.h"

#include <QDir>
#include <QLocale>
#include <QString>

#include <memory>

namespace tarvo::test {

// A new store made the working folder while this lives. On leaving, the
// program's connection (if one is open) is closed so the folder can go, and
// the folder the test started in is made the working folder again.
class StoreFolder
{
public:
    StoreFolder()
        : m_saved(QDir::currentPath())
    {
        if (ready())
            QDir::setCurrent(store.folder());
    }
    ~StoreFolder()
    {
        if (Connection *c = Connection::defaultConnection())
            c->close();
        QDir::setCurrent(m_saved);
    }
    StoreFolder(const StoreFolder &) = delete;
    StoreFolder &operator=(const StoreFolder &) = delete;

    // Whether the store was made; else store.error() says why.
    bool ready() const { return store.error().isEmpty(); }

    // Accrues the next advance due through Add_Avans, as the advances
    // window does; its key, or -1 when the store refused.
    int accrue()
    {
        if (!store.call(QStringLiteral("Add_Avans")).isEmpty())
            return -1;
        return store.scalar(QStringLiteral("SELECT max(ID_AVANS) FROM AVANS")).toInt();
    }

    StoreFixture store;

private:
    QString m_saved;
};

// The store folder with the data module made on it, Russian as the
// program's locale. Tests of a layer make their windows after it, in the
// program's order, and drop them before it goes. One per test function.
class WindowWorld : public StoreFolder
{
public:
    WindowWorld()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        if (ready())
            dm = std::make_unique<TDM>(Connection::workingFolderStore());
    }
    ~WindowWorld() { dm.reset(); }

    std::unique_ptr<TDM> dm;
};

} // namespace tarvo::test
