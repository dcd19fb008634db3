#pragma once

#include "report/Export.h"

#include <QList>
#include <QObject>

namespace tarvo::report {

// An export component of a report holder: while it exists, the preview of
// every report offers saving the shown report in its format (PDF is always
// offered). The comma-separated one carries its separator.
class ExportFilter : public QObject
{
    Q_OBJECT
public:
    ExportFilter(const QString &objectName, ExportFormat format, QObject *parent = nullptr,
                 QChar separator = QLatin1Char(','));
    ~ExportFilter() override;

    ExportFormat format() const { return m_format; }
    QChar separator() const { return m_separator; }

    // The formats of the filters that exist, each once, in creation order.
    static QList<ExportFormat> availableFormats();
    // The separator of the first comma-separated filter; ',' without one.
    static QChar csvSeparator();

private:
    ExportFormat m_format;
    QChar m_separator;
};

} // namespace tarvo::report
