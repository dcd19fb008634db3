#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace tarvo::report {

// A memory value of the data layer as a report prints it: integers in plain
// digits, text as stored, money in its shortest form or in `format`
// ("#.00"), dates in `format` ("dd mmm yyyy", "mmmm yyyy года.") or the
// short date form, floating point in general format. Null prints nothing.
// With the format DecimalText, a text holding a number written with a full
// stop ("3.33") prints with the locale's decimal separator ("3,33"); any
// other text prints as stored.
inline constexpr const char *DecimalText = "decimal text";
QString valueText(const QVariant &value, const QString &format, const QLocale &locale);

} // namespace tarvo::report
