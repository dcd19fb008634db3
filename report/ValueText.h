#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace tarvo::report {

// A memory value of the data layer as a report prints it: integers in plain
// digits, text as stored, money in its shortest form or in `format`
// ("#.00"), dates in `format` ("dd mmm yyyy", "mmmm yyyy года.") or the
// short date form, floating point in general format. Null prints nothing.
QString valueText(const QVariant &value, const QString &format, const QLocale &locale);

} // namespace tarvo::report
