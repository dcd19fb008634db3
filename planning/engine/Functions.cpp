/*
 * Maps the Function enum to its names and argument counts through one constant table, searched in
 * order. A name is matched against both the Russian and the English name, ignoring letter case.
 * Functions that are not in the table get an empty name, a minimum of 0 and a maximum of -1.
 * roundHalfAway rounds a number in decimal, half away from zero, at 15 significant digits.
 */
#include "planning/engine/Functions.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tarvo::planning {

namespace {

struct Entry
{
    Function function;
    const char16_t *russian;
    const char16_t *english;
    int min;
    int max;
};

// Each entry holds the minimum and maximum argument counts, where a maximum of -1 means there is
// no upper limit.
constexpr Entry Functions[] = {
    {Function::Sum, u"СУММ", u"SUM", 1, -1},        {Function::Round, u"ОКРУГЛ", u"ROUND", 2, 2},
    {Function::Min, u"МИН", u"MIN", 1, -1},         {Function::Max, u"МАКС", u"MAX", 1, -1},
    {Function::Average, u"СРЗНАЧ", u"AVERAGE", 1, -1}, {Function::If, u"ЕСЛИ", u"IF", 2, 3},
    {Function::Abs, u"ABS", u"ABS", 1, 1},
};

const Entry *entryOf(Function function)
{
    for (const Entry &e : Functions) {
        if (e.function == function)
            return &e;
    }
    return nullptr;
}

} // namespace

Function functionByName(const QString &name)
{
    for (const Entry &e : Functions) {
        if (name.compare(QString::fromUtf16(e.russian), Qt::CaseInsensitive) == 0
            || name.compare(QString::fromUtf16(e.english), Qt::CaseInsensitive) == 0)
            return e.function;
    }
    // A name that matches no entry gives Unknown.
    return Function::Unknown;
}

QString englishName(Function function)
{
    const Entry *e = entryOf(function);
    return e ? QString::fromUtf16(e->english) : QString();
}

QString russianName(Function function)
{
    const Entry *e = entryOf(function);
    return e ? QString::fromUtf16(e->russian) : QString();
}

int minArguments(Function function)
{
    const Entry *e = entryOf(function);
    return e ? e->min : 0;
}

int maxArguments(Function function)
{
    const Entry *e = entryOf(function);
    return e ? e->max : -1;
}

double roundHalfAway(double value, int digits)
{
    // Zero, infinities and NaN are returned unchanged.
    if (value == 0.0 || !std::isfinite(value))
        return value;
    // d.dddddddddddddde±x: the value to 15 significant digits, as written
    // in decimal, then rounded in decimal.
    char buf[64];
    // A precision of 14 in scientific notation keeps 15 significant digits. For example, 2.675 is
    // stored as 2.67499999…, which is written as "2.67500000000000e+00", so the rounding works on
    // the decimal digits the user sees.
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    const std::string text(buf, written.ptr);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, 1) + text.substr(2, e - 2); // 15 digits
    const int exponent = std::stoi(text.substr(e + 1));
    // Digits kept: those before the point (exponent + 1) and `digits` after.
    const long keep = long(exponent) + 1 + digits;
    if (keep >= long(mantissa.size()))
        return value;
    // When fewer than zero digits are kept, the value rounds to 0: 0.004 with digits 0 has keep =
    // -2.
    if (keep < 0)
        return 0.0;
    bool carry = mantissa[std::size_t(keep)] >= '5';
    mantissa.resize(std::size_t(keep));
    // The carry runs leftward and turns each '9' into '0' until it reaches a digit it can
    // increase.
    for (long i = keep - 1; carry && i >= 0; --i) {
        carry = mantissa[std::size_t(i)] == '9';
        mantissa[std::size_t(i)] = carry ? '0' : char(mantissa[std::size_t(i)] + 1);
    }
    int shift = exponent + 1; // the point stands after this many digits of the mantissa
    // A carry out of the first digit adds a new leading '1': 9.99 with digits 1 becomes "00", then
    // "100" with shift 2, which is 10.
    if (carry) {
        mantissa.insert(mantissa.begin(), '1');
        ++shift;
    }
    // This is reached with keep = 0 and no carry: 0.4 with digits 0 has nothing left and gives 0,
    // while 0.6 carries into "1" and gives 1.
    if (mantissa.empty())
        return 0.0;
    // 0.mantissa × 10^shift
    const std::string rounded = "0." + mantissa + "e" + std::to_string(shift);
    double result = 0.0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), result);
    // The sign is restored after rounding the magnitude, which is what makes the rounding go away
    // from zero for negative values.
    return value < 0 ? -result : result;
}

} // namespace tarvo::planning
