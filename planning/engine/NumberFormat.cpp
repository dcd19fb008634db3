/*
 * Renders numbers as cell text by working on decimal digit strings rather than on scaled doubles.
 * The constructor reads a format code and leaves the format general when the code does not match.
 * display then chooses among the general form, the exponent form for values too large to show in
 * fixed digits, and a fixed form built from roundedDigits with grouping, decimals and per cent.
 * roundedDigits and scientific both round the 15-significant-digit text printed by the C library,
 * so per cent shifts the point instead of multiplying.
 */
#include "planning/engine/NumberFormat.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace tarvo::planning {

namespace {

// The digits of |value| times 10^shift, rounded half away from zero to
// `decimals` places after taking the value to 15 significant digits.
struct Digits
{
    QString whole;    // at least "0"
    QString fraction; // exactly `decimals` digits
    bool zero = true;
};

// Example, 2.675 to two decimals: it prints as 2.67500000000000e+00, giving digits
// "267500000000000" and point 1. That makes whole "2" and fraction "67500000000000"; the third
// fraction digit '5' sets the carry, and "67" becomes "68".
Digits roundedDigits(double value, int decimals, int shift)
{
    Digits out;
    QString whole;
    QString fraction;
    if (value != 0.0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
        // d.dddddddddddddde±x
        const QString text = QString::fromLatin1(buf);
        const qsizetype e = text.indexOf(u'e');
        const QString digits = text.left(1) + text.mid(2, e - 2);
        // point counts the digits before the decimal point after the shift. 0.05 has exponent -2
        // and point -1, so the fraction is "0" followed by the digits; 0.125 in per cent has point
        // 2 and whole "12".
        const int point = text.mid(e + 1).toInt() + 1 + shift; // digits before the point
        if (point <= 0) {
            fraction = QString(-point, u'0') + digits;
        } else if (point >= digits.size()) {
            whole = digits + QString(point - digits.size(), u'0');
        } else {
            whole = digits.left(point);
            fraction = digits.mid(point);
        }
    }
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    bool carry = false;
    // Only the first dropped digit decides the carry. The digits are of the magnitude, so rounding
    // goes half away from zero for both signs.
    if (fraction.size() > decimals) {
        carry = fraction[decimals] >= u'5';
        fraction.truncate(decimals);
    }
    fraction = fraction.leftJustified(decimals, u'0');
    // The carry runs through the fraction into the whole part and may add a digit: 9.996 to two
    // decimals gives fraction "00" and whole "10".
    for (qsizetype i = fraction.size() - 1; carry && i >= 0; --i) {
        carry = fraction[i] == u'9';
        fraction[i] = carry ? u'0' : QChar(fraction[i].unicode() + 1);
    }
    for (qsizetype i = whole.size() - 1; carry && i >= 0; --i) {
        carry = whole[i] == u'9';
        whole[i] = carry ? u'0' : QChar(whole[i].unicode() + 1);
    }
    if (carry)
        whole.prepend(u'1');
    while (whole.size() > 1 && whole[0] == u'0')
        whole.remove(0, 1);
    out.whole = whole;
    out.fraction = fraction;
    // zero marks a result that shows as all zeros, such as -0.004 at two decimals, so that callers
    // leave out the minus.
    out.zero = whole == u"0" && !fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return out;
}

// |value| × 10^shift in exponent form with `decimals` decimals, rounded
// half away from zero after taking the value to 15 significant digits:
// "1,00E+309" for 1e307 shown in per cent with two decimals.
QString scientific(double value, int decimals, int shift, const QLocale &locale)
{
    // Precision 14 in scientific form gives 15 significant digits. Only decimals + 1 of them are
    // kept, and a format with more than 14 decimals gets zeros after the fifteenth.
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14).ptr;
    const QString text = QString::fromLatin1(buf, end - buf);
    const qsizetype e = text.indexOf(u'e');
    QString digits = text.left(1) + text.mid(2, e - 2);
    int exponent = text.mid(e + 1).toInt() + shift;
    const int keep = std::min<int>(int(digits.size()), decimals + 1);
    bool carry = keep < digits.size() && digits[keep] >= u'5';
    digits.truncate(keep);
    for (qsizetype i = digits.size() - 1; carry && i >= 0; --i) {
        carry = digits[i] == u'9';
        digits[i] = carry ? u'0' : QChar(digits[i].unicode() + 1);
    }
    // A carry out of the first digit raises the exponent and keeps the digit count: 9.99E+20 at
    // one decimal becomes 1.0E+21.
    if (carry) {
        digits.prepend(u'1');
        digits.chop(1);
        ++exponent;
    }
    digits = digits.leftJustified(decimals + 1, u'0');
    QString out;
    if (value < 0)
        out += locale.negativeSign();
    out += digits.left(1);
    if (decimals > 0)
        out += locale.decimalPoint() + digits.mid(1);
    out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    out += QString::number(std::abs(exponent)).rightJustified(2, u'0');
    return out;
}

QString grouped(const QString &whole, const QString &separator)
{
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A separator goes before each digit that starts a group of three, counted from the right:
        // "1234567" becomes "1", "234", "567" joined by the separator.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += separator;
        out += whole[i];
    }
    return out;
}

} // namespace

NumberFormat::NumberFormat(const QString &code)
{
    // Accepted codes are an optional "#,##" prefix, one "0", an optional point with one or more
    // zeros, and an optional "%". Any other code, the empty one included, leaves the general
    // format.
    static const QRegularExpression pattern(QStringLiteral("^(#,##)?0(\\.(0+))?(%)?$"));
    const auto match = pattern.match(code);
    if (!match.hasMatch())
        return;
    m_general = false;
    m_grouped = match.capturedLength(1) > 0;
    // The number of zeros after the point is the number of decimals, so "0.00%" gives 2 decimals
    // and per cent.
    m_decimals = int(match.capturedLength(3));
    m_percent = match.capturedLength(4) > 0;
}

QString NumberFormat::display(double value, const QLocale &locale) const
{
    if (m_general)
        return general(value, 10, locale);
    const int shift = m_percent ? 2 : 0;
    // Beyond 15 digits before the point a spreadsheet has no more digits
    // to show: the exponent form, as the general format does.
    if (value != 0.0 && std::floor(std::log10(std::fabs(value))) + shift >= 15)
        return scientific(value, m_decimals, shift, locale) + (m_percent ? QStringLiteral("%") : QString());
    // Per cent is a shift of two places: 0.125 with "0%" gives whole "12" and a fraction starting
    // with '5', which carries, so the cell shows "13%".
    const Digits d = roundedDigits(value, m_decimals, shift);
    QString out;
    if (value < 0 && !d.zero)
        out += locale.negativeSign();
    out += m_grouped ? grouped(d.whole, locale.groupSeparator()) : d.whole;
    if (m_decimals > 0)
        out += locale.decimalPoint() + d.fraction;
    if (m_percent)
        out += u'%';
    return out;
}

QString NumberFormat::display(const Value &value, const QLocale &locale) const
{
    if (value.isNumber())
        return display(value.number(), locale);
    if (value.isText())
        return value.text();
    if (value.isBoolean())
        return booleanText(value.truth());
    if (value.isError())
        return errorText(value.error());
    return QString();
}

QString NumberFormat::exact(double value, bool percent, const QLocale &locale)
{
    if (value == 0.0)
        return percent ? QStringLiteral("0%") : QStringLiteral("0");
    // The shortest digits that read back as this very number.
    char buf[64];
    // Without a precision, to_chars gives the shortest digits that read back as the same double. A
    // one-digit mantissa has no point, hence the e > 1 test: 5 prints as "5e+00".
    const auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    const QString text = QString::fromLatin1(buf, end - buf);
    const qsizetype e = text.indexOf(u'e');
    const QString digits = text.left(1) + (e > 1 ? text.mid(2, e - 2) : QString());
    // Per cent moves the point two places in decimal, never through a
    // product that could overflow or round.
    const int exponent = text.mid(e + 1).toInt() + (percent ? 2 : 0);
    QString out;
    if (value < 0)
        out += locale.negativeSign();
    // Layouts by decimal exponent: 0.0125 (exponent -2) gives "0", the point, one zero and "125";
    // 1200 (digits "12", exponent 3) is padded to "1200"; 12.5 splits "125" after two digits.
    if (exponent >= 15 || exponent < -9) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += locale.decimalPoint() + digits.mid(1);
        out += (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
               + QString::number(std::abs(exponent)).rightJustified(2, u'0');
    } else if (exponent < 0) {
        out += QStringLiteral("0") + locale.decimalPoint() + QString(-exponent - 1, u'0') + digits;
    } else if (exponent + 1 >= digits.size()) {
        out += digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
        out += digits.left(exponent + 1) + locale.decimalPoint() + digits.mid(exponent + 1);
    }
    if (percent)
        out += u'%';
    return out;
}

QString NumberFormat::general(double value, int digits, const QLocale &locale)
{
    const double magnitude = std::fabs(value);
    if (value == 0.0)
        return QStringLiteral("0");
    // Shown in a cell, a general number keeps to the width of a standard
    // column; in full (15 digits, for editing) the exponent form comes later.
    const bool full = digits >= 15;
    // A cell's width switches to exponent form from 10^11, and 15 or more digits from 10^15; below
    // 10^-9 always. With 10 digits, 123456789012 prints with five decimals as 1.23457E+11.
    if (magnitude >= (full ? 1e15 : 1e11) || magnitude < 1e-9) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*E", (full ? digits : std::min(digits, 6)) - 1, value);
        QString text = QString::fromLatin1(buf);
        const qsizetype e = text.indexOf(u'E');
        QString mantissa = text.left(e);
        // Trailing zeros and then a bare point are cut from the mantissa, so 1.00000E+12 shows as
        // 1E+12. The exponent keeps at least two digits.
        if (mantissa.contains(u'.')) {
            while (mantissa.endsWith(u'0'))
                mantissa.chop(1);
            if (mantissa.endsWith(u'.'))
                mantissa.chop(1);
        }
        mantissa.replace(u'.', locale.decimalPoint()).replace(u'-', locale.negativeSign());
        QString exponent = text.mid(e + 1);
        const QChar sign = exponent[0];
        exponent = exponent.mid(1);
        while (exponent.size() > 2 && exponent.startsWith(u'0'))
            exponent.remove(0, 1);
        return mantissa + u'E' + sign + exponent;
    }
    // before counts the digits ahead of the point and is zero or negative below 1, so the decimals
    // keep `digits` significant digits either way: 0.001234 with 10 digits gives before -2 and 12
    // decimals.
    const int before = int(std::floor(std::log10(magnitude))) + 1;
    const Digits d = roundedDigits(value, std::max(0, digits - before), 0);
    QString fraction = d.fraction;
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    QString out;
    if (value < 0 && !d.zero)
        out += locale.negativeSign();
    out += d.whole;
    if (!fraction.isEmpty())
        out += locale.decimalPoint() + fraction;
    return out;
}

} // namespace tarvo::planning
