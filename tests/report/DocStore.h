#pragma once

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "tests/common/WindowWorld.h"

#include <QString>

#include <memory>

// A fresh store in a temporary folder made the working folder, with the data
// module's connection, as the program reaches its store.
namespace reporttest {

class DocStore : public tarvo::test::StoreFolder
{
public:
    QString error() const { return StoreFolder::store.error(); }
    StoreFixture &store() { return StoreFolder::store; }

private:
    // The data module on the store, as the program makes it at start; the
    // document windows read through it.
    std::unique_ptr<tarvo::TDM> m_dm = std::make_unique<tarvo::TDM>(tarvo::Connection::workingFolderStore());
};

} // namespace reporttest
