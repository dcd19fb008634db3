#pragma once

#include <QByteArray>
#include <QSqlError>
#include <QString>

#include <exception>

namespace tarvo {

// An error of the data store or of the data-access layer. Its message is
// what the application-wide error box shows: the store's own Russian text (a
// trigger's refusal, a missing file) or a Russian sentence for SQLite's own
// error.
class DataError : public std::exception
{
public:
    explicit DataError(const QString &message);
    // The store's own message (QSqlError::databaseText(), or text() when the
    // driver gave none); SQLite's English errors put into Russian with the
    // original in brackets (storeErrorText).
    static DataError fromSql(const QSqlError &error);

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace tarvo
