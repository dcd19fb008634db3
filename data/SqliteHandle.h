#pragma once

// The SQLite connection under a database opened with Qt's SQLite driver, for
// what Qt SQL does not offer (the store's change report, collations, bulk
// statements, the declared types of columns).

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <sqlite3.h>

namespace tarvo {

// Null for another driver, or a database not open.
inline sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace tarvo
