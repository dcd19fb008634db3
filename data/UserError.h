#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tarvo {

// An error whose message is the user's text: a Russian sentence saying what
// went wrong and, where it helps, what to do. Each layer throws its own kind
// (the store's DataError, the report layer's ReportError, the workbook's
// WorkbookError, the batch printer's PrintError); whoever shows errors
// catches this one and shows message() in the error box or on stderr.
class UserError : public std::exception
{
public:
    explicit UserError(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace tarvo
