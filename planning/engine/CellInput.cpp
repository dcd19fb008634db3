/*
 * Reads what a user types into a cell as empty, text, a formula, or a number with a flag for a
 * trailing per cent sign, using the locale's decimal point and group separator. editText gives
 * back the text that, read again by read, yields the same content. enterInput applies typed text
 * to a Workbook, reading plain numbers as per cent in per-cent cells and giving a per-cent format
 * to general cells when the number was typed with "%".
 */
#include "planning/engine/CellInput.h"

#include "planning/engine/NumberFormat.h"
#include "planning/engine/Workbook.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace tarvo::planning {

// Reads a number by trimming it, taking off a trailing "%", and dropping blanks and the locale's
// group separator. The point is then turned into ".". With "," as the point, "1 234,5" becomes
// "1234.5".
std::optional<double> CellInput::readNumber(const QString &typed, const QLocale &locale)
{
    QString text = typed.trimmed();
    bool percent = false;
    if (text.endsWith(u'%')) {
        percent = true;
        text.chop(1);
        text = text.trimmed();
    }
    // Thousands blanks (ordinary and no-break) and the locale's own separator.
    text.remove(u' ').remove(QChar(0x00A0)).remove(QChar(0x202F));
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    // The group separator is dropped only if it is visible and differs from the point, so a locale
    // where both are "," keeps its decimals.
    if (!group.trimmed().isEmpty() && group != point)
        text.remove(group);
    if (point != u".")
        text.replace(point, QStringLiteral("."));
    // An optional sign, then digits with an optional point or a point followed by digits, then an
    // optional exponent. Capture 1 is the mantissa and capture 4 is the exponent value.
    static const QRegularExpression pattern(QStringLiteral("^([+-]?(\\d+\\.?\\d*|\\.\\d+))([eE]([+-]?\\d+))?$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    if (percent) {
        // Per cent moves the point two places in decimal: "7%" reads as
        // "7E-2", "1E+309%" as "1E+307", never through a rounded division.
        bool fits = true;
        // Exponents outside ±100000, or too long for a 64-bit integer, are refused before the
        // shift by two.
        const qint64 exponent = match.capturedLength(4) ? match.captured(4).toLongLong(&fits) : 0;
        if (!fits || exponent < -100000 || exponent > 100000)
            return std::nullopt;
        // "1.5e3%" becomes "1.5E1", which is 15.
        text = match.captured(1) + u'E' + QString::number(exponent - 2);
    }
    bool ok = false;
    const double number = text.toDouble(&ok);
    // Overflow to infinity, as with "1e400", reads as no number.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // A negative zero comes back as plain 0.
    return number == 0.0 ? 0.0 : number;
}

// The checks run in order: blank, a leading apostrophe (which forces text and is dropped), a
// formula, a number, and finally text. A lone "=" is text.
CellInput CellInput::read(const QString &typed, const QLocale &locale)
{
    CellInput input;
    if (typed.trimmed().isEmpty())
        return input;
    if (typed.startsWith(u'\'')) {
        input.kind = Cell::Kind::Text;
        input.text = typed.mid(1);
        return input;
    }
    if (typed.startsWith(u'=') && typed.size() > 1) {
        input.kind = Cell::Kind::Formula;
        input.text = typed;
        return input;
    }
    if (const auto number = readNumber(typed, locale)) {
        input.kind = Cell::Kind::Number;
        input.number = *number;
        // The flag records that "%" was typed, and enterInput uses it to set a per-cent format.
        input.percent = typed.trimmed().endsWith(u'%');
        return input;
    }
    input.kind = Cell::Kind::Text;
    input.text = typed;
    return input;
}

// Gives the text to edit in a cell. A text that would read back as something else, like "12" or
// "=x", gets an apostrophe. So does a text that itself starts with one, because read drops only
// the first.
QString CellInput::editText(const Cell *cell, const CellStyle &style, const QLocale &locale)
{
    if (!cell)
        return QString();
    switch (cell->kind) {
    case Cell::Kind::Empty:
        return QString();
    case Cell::Kind::Formula:
        return cell->text;
    case Cell::Kind::Number:
        // A number is shown exactly, in per cent when the cell's format is a per-cent one.
        return NumberFormat::exact(cell->number, NumberFormat(style.format).isPercent(), locale);
    case Cell::Kind::Text: {
        const CellInput reread = read(cell->text, locale);
        if (reread.kind != Cell::Kind::Text || cell->text.startsWith(u'\''))
            return u'\'' + cell->text;
        return cell->text;
    }
    }
    return QString();
}

// Applies typed text to ref, and returns the formula error when a formula cannot be set. Typed "7"
// in a "0.00%" cell is read again as "7%", giving 0.07, while "0,07" stays 0.07.
std::optional<FormulaError> enterInput(Workbook &book, const CellRef &ref, const QString &typed,
                                       const QLocale &locale)
{
    CellInput input = CellInput::read(typed, locale);
    // A number typed into a per cent cell means per cent, as spreadsheets
    // read it: 7 is 7 %; a fraction below 1 (0,07) is taken as it stands.
    if (input.kind == Cell::Kind::Number && !input.percent && std::fabs(input.number) >= 1.0
        && NumberFormat(book.style(ref).format).isPercent()) {
        if (const auto percent = CellInput::readNumber(typed.trimmed() + u'%', locale))
            input.number = *percent;
    }
    switch (input.kind) {
    case Cell::Kind::Empty:
        book.clear(ref);
        break;
    case Cell::Kind::Number:
        // A per-cent number typed into a general cell gives the cell a per-cent format. "7%" gives
        // 0.07, which times 100 is close to 7, so the format is "0%", while "7.5%" gets "0.00%".
        if (input.percent && NumberFormat(book.style(ref).format).isGeneral()) {
            CellStyle style = book.style(ref);
            const double percent = input.number * 100.0;
            // 0.07 * 100 is not exactly 7 in binary: whole to 12 digits counts.
            const bool whole = std::fabs(percent - std::round(percent)) < 1e-12 * std::max(1.0, std::fabs(percent));
            style.format = whole ? QStringLiteral("0%") : QStringLiteral("0.00%");
            book.setStyle(ref, style);
        }
        book.setNumber(ref, input.number);
        break;
    case Cell::Kind::Text:
        book.setText(ref, input.text);
        break;
    case Cell::Kind::Formula:
        return book.setFormula(ref, input.text);
    }
    return std::nullopt;
}

} // namespace tarvo::planning
