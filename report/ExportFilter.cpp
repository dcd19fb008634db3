/*
 * Keeps a process-wide list of the ExportFilter objects that exist: each adds itself on
 * construction and removes itself on destruction, and the static queries read that list in
 * creation order.
 */
#include "report/ExportFilter.h"

namespace tarvo::report {

namespace {

QList<const ExportFilter *> &filters()
{
    static QList<const ExportFilter *> all;
    return all;
}

} // namespace

ExportFilter::ExportFilter(const QString &objectName, ExportFormat format, QObject *parent, QChar separator)
    : QObject(parent)
    , m_format(format)
    , m_separator(separator)
{
    setObjectName(objectName);
    filters().append(this);
}

ExportFilter::~ExportFilter()
{
    filters().removeAll(this);
}

QList<ExportFormat> ExportFilter::availableFormats()
{
    QList<ExportFormat> out;
    for (const ExportFilter *f : filters()) {
        // A format offered by two filters appears once, where it first did.
        if (!out.contains(f->format()))
            out << f->format();
    }
    return out;
}

QChar ExportFilter::csvSeparator()
{
    for (const ExportFilter *f : filters()) {
        if (f->format() == ExportFormat::Csv)
            return f->separator();
    }
    return QLatin1Char(',');
}

} // namespace tarvo::report
