// Dates: day counts, the store's text form and the display formats.
//
// Input: a selector byte, a day count (8 bytes, any double: NaN, infinities,
// numbers far beyond any calendar included), a text read as the store's
// form, then a date pattern. Properties:
// - a day count is a date of the program exactly when it lies between
//   01.01.0100 and 31.12.9999; only then does it have a calendar day and a
//   text form, and only then does the store read or take it;
// - a valid date prints in the store's form and in the short form and reads
//   back as the same day;
// - a text the store's form accepts is a valid date and prints back to a
//   text that reads as the same moment;
// - no day count or pattern makes the display formats fail.

#include "data/DataError.h"
#include "data/DateTime.h"
#include "data/FieldDef.h"
#include "data/Formats.h"
#include "data/StoreValue.h"
#include "tests/fuzz/FuzzInput.h"

#include <QLocale>

#include <cmath>

using tarvo::DateTime;
using tarvo::FieldType;
using tarvo::fuzz::Input;

namespace {

bool storeRefuses(const QVariant &value, bool reading)
{
    try {
        if (reading)
            tarvo::storevalue::fromStore(value, FieldType::DateTime);
        else
            tarvo::storevalue::toStore(value);
        return false;
    } catch (const tarvo::DataError &) {
        return true;
    }
}

void dayCount(double days, const QString &pattern, const QLocale &locale)
{
    const DateTime d(days);
    const bool inRange = std::isfinite(days) && std::trunc(days) >= DateTime::MinDays
        && std::trunc(days) <= DateTime::MaxDays;
    const QString shown = QString::number(days, 'g', 17);
    TARVO_FUZZ_CHECK(d.isValid() == inRange, shown);
    // Every call is made: none may run into undefined behaviour.
    const int whole = d.wholeDays();
    const QDate date = d.date();
    const QString iso = d.toIso();
    const QString shortText = tarvo::fmt::shortDate(d, locale);
    const QString patterned = tarvo::fmt::date(d, pattern, locale);
    Q_UNUSED(patterned);
    d.toDateTime();
    TARVO_FUZZ_CHECK(storeRefuses(QVariant(days), true) == !inRange, shown);
    TARVO_FUZZ_CHECK(storeRefuses(QVariant::fromValue(d), false) == !inRange, shown);
    if (!inRange) {
        TARVO_FUZZ_CHECK(!date.isValid() && iso.isEmpty() && shortText.isEmpty(), shown + QLatin1Char(' ') + iso);
        return;
    }
    TARVO_FUZZ_CHECK(date.isValid() && whole == std::trunc(days), shown);
    const std::optional<DateTime> back = DateTime::fromIso(iso);
    TARVO_FUZZ_CHECK(back && back->wholeDays() == whole, shown + QLatin1Char(' ') + iso);
    // The same day and time of day, to the second (-0.5 and 0.5 are both
    // 30.12.1899 12:00).
    TARVO_FUZZ_CHECK(back->toIso() == iso, shown + QLatin1Char(' ') + iso);
    const std::optional<DateTime> fromShort = tarvo::fmt::parseShortDate(shortText, locale);
    TARVO_FUZZ_CHECK(fromShort && fromShort->wholeDays() == whole, shown + QLatin1Char(' ') + shortText);
}

void storeText(const QString &text)
{
    const std::optional<DateTime> d = DateTime::fromIso(text);
    TARVO_FUZZ_CHECK(storeRefuses(QVariant(text), true) == !d.has_value(), text);
    if (!d)
        return;
    TARVO_FUZZ_CHECK(d->isValid(), text);
    const QString iso = d->toIso();
    const std::optional<DateTime> again = DateTime::fromIso(iso);
    TARVO_FUZZ_CHECK(again && again->wholeDays() == d->wholeDays(), text + QLatin1Char(' ') + iso);
    TARVO_FUZZ_CHECK(again->toIso() == iso, text + QLatin1Char(' ') + iso);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const uint8_t selector = in.byte();
    const double days = in.value<double>();
    const QString text = in.text();
    const QString pattern = in.rest().left(64);
    const QLocale locale = (selector & 1) ? QLocale(QLocale::English, QLocale::UnitedStates)
                                          : QLocale(QLocale::Russian, QLocale::Russia);
    dayCount(days, pattern, locale);
    // Whole days near both ends of the range, from the selector.
    dayCount(double(selector & 2 ? DateTime::MaxDays : DateTime::MinDays) + (selector >> 2) - 32, pattern, locale);
    storeText(text);
    return 0;
}
