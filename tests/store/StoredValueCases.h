#pragma once

// Values the store takes and how it stores or shows them, shared by the
// store in a file (tst_store_objects) and on a PostgreSQL server
// (tst_store_server_rules): the goods' prices, the dates at the program's
// limits, the reporting quarters and the rate's text of the tax return.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// P_PRICE in roubles: exact decimal text as the program binds it, or a
// number as a client passes a literal; stored as ten-thousandths exactly,
// up to the limit of 900 000 roubles.
struct PriceCase
{
    const char *name;
    QVariant price;
    qint64 stored;
};

inline QList<PriceCase> goodPriceCases()
{
    return {
        {"text 150.5", QVariant("150.5"), 1505000},
        {"text 12.50000", QVariant("12.50000"), 125000},
        {"text .5", QVariant(".5"), 5000},
        {"text 0.0001", QVariant("0.0001"), 1},
        {"text at the limit", QVariant("900000"), 9000000000},
        {"text below the limit", QVariant("899999.9999"), 8999999999},
        {"text 007.25", QVariant("007.25"), 72500},
        {"real 150.5", QVariant(150.5), 1505000},
        {"real 0.1", QVariant(0.1), 1000},
        {"real 89.99", QVariant(89.99), 899900},
        {"real 0.0001", QVariant(0.0001), 1},
        {"real 123456.7891", QVariant(123456.7891), 1234567891},
        {"real below the limit", QVariant(899999.9999), 8999999999},
        {"integer 150", QVariant(150), 1500000},
        {"integer at the limit", QVariant(900000), 9000000000},
        {"zero", QVariant(0.0), 0},
    };
}

// The first and last whole dates the program shows, and a leap day: stored
// as they are.
struct DateCase
{
    const char *name;
    const char *date;
};

inline QList<DateCase> dateLimitCases()
{
    return {{"first", "1900-01-01"}, {"last", "9999-12-31"}, {"leap day", "2024-02-29"}};
}

// Quarters from the earliest order or advance through the current quarter
// (advances without orders as an older store may hold them).
struct PeriodCase
{
    const char *name;
    const char *orderDate;     // empty: no order
    const char *advanceDate;   // empty: no advance
    QDate firstStart;          // invalid: the current quarter
};

inline QList<PeriodCase> periodCases()
{
    return {{"empty store", "", "", QDate()},
            {"order on a quarter's last day", "2024-03-31", "", QDate(2024, 1, 1)},
            {"order on a quarter's first day", "2024-04-01", "", QDate(2024, 4, 1)},
            {"advance before the orders", "2024-11-30", "2023-05-10", QDate(2023, 4, 1)},
            {"advance only", "", "2024-12-01", QDate(2024, 10, 1)}};
}

// The rate in percent in its shortest decimal form, from ten-thousandths.
struct RateTextCase
{
    const char *name;
    qint64 rate;
    const char *text;
};

inline QList<RateTextCase> rateTextCases()
{
    return {{"5 %", 500, "5"},       {"5.5 %", 550, "5.5"},    {"5.05 %", 505, "5.05"}, {"12.34 %", 1234, "12.34"},
            {"0.1 %", 10, "0.1"},    {"0.01 %", 1, "0.01"},    {"0 %", 0, "0"},         {"100 %", 10000, "100"}};
}
