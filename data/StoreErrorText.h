#pragma once

#include <QString>

namespace tarvo {

// What the user reads when the store refuses a statement. The store's own
// refusals (the triggers' and procedures' messages) are Russian already and
// pass unchanged. SQLite's own errors are English: each becomes a Russian
// sentence that says what happened and what to do, followed by the original
// text in brackets for support, e.g.
// "Файл базы данных открыт только для чтения: изменения не сохранены. ...
// (attempt to write a readonly database)".
//
// `storeText` is the store's message, `resultCode` SQLite's result code
// (primary or extended; -1 when unknown).
QString storeErrorText(const QString &storeText, int resultCode = -1);

} // namespace tarvo
