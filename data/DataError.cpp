#include "data/DataError.h"
#include "data/ErrorMessage.h"

#include "data/StoreErrorText.h"

namespace tarvo {

DataError DataError::fromSql(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    bool known = false;
    const int code = error.nativeErrorCode().toInt(&known);
    // SQLite's own English errors become Russian sentences; the store's own
    // refusals stay as they are.
    return DataError(storeErrorText(text, known ? code : -1));
}

QString currentErrorMessage()
{
    try {
        throw;
    } catch (const UserError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Неизвестная ошибка.");
    }
}

} // namespace tarvo
