#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace tarvo::report {

// An error of the report layer: a layout naming a field or source that is
// not there, a file that cannot be written. The message is the user's text.
class ReportError : public std::exception
{
public:
    explicit ReportError(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}

    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace tarvo::report
