#pragma once

#include <QDate>
#include <QString>

namespace tarvo {

// A reporting period of the tax return, as a plain value: its name as the
// period list gives it ("1 квартал 2025 г."), and its first and last day,
// both included. The return prints the name and sums the orders and the
// advances dated from the first to the last day.
struct Period
{
    QString name;
    QDate first;
    QDate last;

    friend bool operator==(const Period &, const Period &) = default;
};

} // namespace tarvo
