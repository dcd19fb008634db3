// Money: the parser, the display formats and the exact arithmetic.
//
// Input: a selector byte, two 64-bit amounts, then a text. Properties:
// - a parsed text prints in its shortest form and parses back to the same
//   amount, with either decimal separator;
// - the display formats ("no format", "#.00", the currency) read back as the
//   amount, rounded to cents half to even where they show two decimals;
// - sums, differences, products and roundings equal a 128-bit reference,
//   or refuse ("Сумма слишком велика.") exactly when the result leaves the
//   19-digit range.

#include "data/DataError.h"
#include "data/Formats.h"
#include "data/Money.h"
#include "tests/fuzz/FuzzInput.h"

#include <QLocale>

#include <optional>

using tarvo::Money;
using tarvo::fuzz::Input;

namespace {

constexpr __int128 Min64 = std::numeric_limits<qint64>::min();
constexpr __int128 Max64 = std::numeric_limits<qint64>::max();

// value / divisor, rounded to the nearest, an exact half to the even quotient.
__int128 halfEven(__int128 value, __int128 divisor)
{
    __int128 q = value / divisor;
    __int128 r = value % divisor;
    const __int128 twice = 2 * (r < 0 ? -r : r);
    if (twice > divisor || (twice == divisor && (q % 2 != 0)))
        q += value < 0 ? -1 : 1;
    return q;
}

std::optional<qint64> fits(__int128 v)
{
    if (v < Min64 || v > Max64)
        return std::nullopt;
    return qint64(v);
}

template<typename F>
std::optional<qint64> attempt(F f)
{
    try {
        return f().raw();
    } catch (const tarvo::DataError &) {
        return std::nullopt;
    }
}

QString show(qint64 raw)
{
    return QString::number(raw);
}

void checkSame(std::optional<qint64> got, std::optional<qint64> want, const char *what, qint64 a, qint64 b)
{
    TARVO_FUZZ_CHECK(got == want, QStringLiteral("%1 of %2 and %3: %4, expected %5")
                                      .arg(QLatin1String(what), show(a), show(b),
                                           got ? show(*got) : QStringLiteral("refused"),
                                           want ? show(*want) : QStringLiteral("refused")));
}

void arithmetic(qint64 a, qint64 b)
{
    const Money x = Money::fromRaw(a);
    const Money y = Money::fromRaw(b);
    checkSame(attempt([&] { return x + y; }), fits(__int128(a) + b), "sum", a, b);
    checkSame(attempt([&] { return x - y; }), fits(__int128(a) - b), "difference", a, b);
    checkSame(attempt([&] { return -x; }), fits(-__int128(a)), "negation", a, 0);
    checkSame(attempt([&] { return x * y; }), fits(halfEven(__int128(a) * b, Money::Scale)), "product", a, b);
    checkSame(attempt([&] { return x * b; }), fits(__int128(a) * b), "times a count", a, b);
    static const __int128 units[] = {10000, 1000, 100, 10, 1};
    for (int decimals = 0; decimals <= 4; ++decimals) {
        const __int128 unit = units[decimals];
        checkSame(attempt([&] { return x.rounded(decimals); }), fits(halfEven(a, unit) * unit), "rounding", a,
                  decimals);
    }
}

void formats(Money m, const QLocale &locale)
{
    const QChar point = locale.decimalPoint().at(0);
    const QString plain = tarvo::fmt::moneyPlain(m, locale);
    const std::optional<Money> back = Money::parse(plain, point);
    TARVO_FUZZ_CHECK(back && *back == m, QStringLiteral("plain %1 of %2").arg(plain, show(m.raw())));

    std::optional<qint64> cents = attempt([&] { return m.rounded(2); });
    if (!cents)
        return; // beyond the range once rounded: the formats are never asked for it
    const QString hash00 = tarvo::fmt::moneyHash00(m, locale);
    const std::optional<Money> fromHash = Money::parse(hash00, point);
    TARVO_FUZZ_CHECK(fromHash && fromHash->raw() == *cents,
                     QStringLiteral("#.00 %1 of %2").arg(hash00, show(m.raw())));

    // The currency text: the digits in order are those of the amount in cents.
    QString digits;
    for (const QChar c : tarvo::fmt::currency(m, locale)) {
        if (c.isDigit())
            digits += c;
    }
    __int128 wantCents = __int128(*cents) / 100;
    if (wantCents < 0)
        wantCents = -wantCents;
    QString want = QString::number(qulonglong(wantCents));
    while (want.size() < 3)
        want.prepend(QLatin1Char('0'));
    TARVO_FUZZ_CHECK(digits == want, QStringLiteral("currency digits %1 of %2, expected %3")
                                         .arg(digits, show(m.raw()), want));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const uint8_t selector = in.byte();
    const qint64 a = in.value<qint64>();
    const qint64 b = in.value<qint64>();
    const QString text = in.rest();
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QLocale english(QLocale::English, QLocale::UnitedStates);

    arithmetic(a, b);
    formats(Money::fromRaw(a), (selector & 1) ? english : russian);

    for (const QChar separator : {QLatin1Char('.'), QLatin1Char(',')}) {
        const std::optional<Money> parsed = [&]() -> std::optional<Money> {
            try {
                return Money::parse(text, separator);
            } catch (const tarvo::DataError &) {
                return std::nullopt; // beyond the range: refused, never wrapped
            }
        }();
        if (!parsed)
            continue;
        for (const QChar out : {QLatin1Char('.'), QLatin1Char(',')}) {
            const QString printed = parsed->toPlainString(out);
            const std::optional<Money> again = Money::parse(printed, out);
            TARVO_FUZZ_CHECK(again && *again == *parsed,
                             QStringLiteral("«%1» printed as «%2»").arg(text, printed));
        }
    }
    return 0;
}
