#pragma once

#include "data/UserError.h"

#include <QSqlError>
#include <QString>

namespace tarvo {

// An error of the data store or of the data-access layer. Its message is
// what the application-wide error box shows: the store's own Russian text (a
// trigger's refusal, a missing file) or a Russian sentence for SQLite's own
// error.
class DataError : public UserError
{
public:
    explicit DataError(const QString &message) : UserError(message) {}
    // The store's own message (QSqlError::databaseText(), or text() when the
    // driver gave none); SQLite's English errors put into Russian with the
    // original in brackets (storeErrorText).
    static DataError fromSql(const QSqlError &error);
};

} // namespace tarvo
