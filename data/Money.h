#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace tarvo {

// An exact currency amount: a signed count of ten-thousandths (four decimal
// places, up to 19 digits). Every rounding is to the nearest value with an
// exact half going to the even neighbour. No operation passes through double.
class Money
{
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;

    static constexpr Money fromRaw(qint64 tenThousandths) { Money m; m.m_raw = tenThousandths; return m; }
    // Throws MoneyError "Сумма слишком велика." beyond the 19-digit range, as
    // every operation below does: an amount never wraps around.
    static constexpr Money fromUnits(qint64 whole) { return fromRaw(checkedMul(whole, Scale)); }
    // Rounds to four decimals, half to even on the decimal value the double shows
    // with 15 significant digits (so 0.1 gives exactly 0.1).
    // Infinite or out-of-range values throw MoneyError; NaN gives 0.
    static Money fromDouble(double value);
    // Parses "-12.3456", "12,5", "0.5", ".5"; `decimalSeparator` is accepted
    // besides '.'. More than four decimals are rounded half to even.
    // No thousands separators, no exponent. Empty or malformed text: nullopt.
    static std::optional<Money> parse(QStringView text, QChar decimalSeparator = QLatin1Char('.'));

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    constexpr bool isZero() const { return m_raw == 0; }

    constexpr Money operator-() const { return fromRaw(checkedSub(0, m_raw)); }
    constexpr Money operator+(Money o) const { return fromRaw(checkedAdd(m_raw, o.m_raw)); }
    constexpr Money operator-(Money o) const { return fromRaw(checkedSub(m_raw, o.m_raw)); }
    constexpr Money &operator+=(Money o) { return *this = *this + o; }
    constexpr Money &operator-=(Money o) { return *this = *this - o; }
    // Amount times a whole count: exact.
    constexpr Money operator*(qint64 count) const { return fromRaw(checkedMul(m_raw, count)); }
    // Product of two amounts (an amount times a rate): formed on the scaled
    // values and rounded to four decimals, half to even.
    Money operator*(Money other) const;
    // Quotient of two amounts, rounded to four decimals, half to even. A zero
    // divisor throws MoneyError as a quotient beyond the range does.
    Money operator/(Money divisor) const;

    // Rounded to `decimals` (0..4) places, half to even: 12.50 -> 12, 13.50 -> 14.
    Money rounded(int decimals) const;
    Money roundedToWhole() const { return rounded(0); }

    // Shortest decimal form: no trailing zeros, at most four decimals,
    // no thousands separator ("12.5", "-0.0001", "3").
    QString toPlainString(QChar decimalSeparator = QLatin1Char('.')) const;

    constexpr auto operator<=>(const Money &) const = default;

    // Throws the MoneyError of an amount beyond the 19-digit range.
    [[noreturn]] static void throwTooLarge();

private:
    static constexpr qint64 checkedAdd(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_add_overflow(a, b, &r))
            throwTooLarge();
        return r;
    }
    static constexpr qint64 checkedSub(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(a, b, &r))
            throwTooLarge();
        return r;
    }
    static constexpr qint64 checkedMul(qint64 a, qint64 b)
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(a, b, &r))
            throwTooLarge();
        return r;
    }

    qint64 m_raw = 0;
};

// Divides by a positive `divisor`, rounding half to even. Helper shared by
// the rounding code. A quotient beyond 64 bits throws MoneyError "Сумма
// слишком велика.".
qint64 divRoundHalfEven(__int128 value, __int128 divisor);

} // namespace tarvo

Q_DECLARE_METATYPE(tarvo::Money)
