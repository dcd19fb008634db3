#pragma once

#include "data/DateTime.h"

#include <QHash>
#include <QLocale>
#include <QString>

namespace tarvo::report {

class RowSource;

// What a layout is printed with: its data sources by name, the texts of its
// expressions, the switches that turn items off, the date of printing and
// the locale of numbers, dates and month names.
struct Env
{
    QHash<QString, const RowSource *> sources;
    QHash<QString, QString> expressions;
    // An item whose name maps to false is not printed; every other item is.
    QHash<QString, bool> switches;
    DateTime today = DateTime::today();
    QLocale locale;

    bool prints(const QString &itemName) const { return switches.value(itemName, true); }
};

} // namespace tarvo::report
