#pragma once

#include "planning/engine/Value.h"

#include <QLocale>
#include <QString>

namespace tarvo::planning {

// The number formats of the workbook's cells: "0", "0.0", "0.00", "0%",
// "0.00%", "#,##0.00" and, for an empty code, the general format. The
// decimal separator and the thousands separator are the locale's (a comma
// and a no-break blank in Russian). As in spreadsheet programs, a value is
// first taken to 15 significant digits and then rounded half away from zero
// to the format's decimals; a result that rounds to zero shows no minus.
// A number with more than 15 digits before the point shows in exponent form
// with the format's decimals ("1,00E+20"), as there are no more digits to
// show. Truth values show as "ИСТИНА" and "ЛОЖЬ".
class NumberFormat
{
public:
    explicit NumberFormat(const QString &code = QString());

    bool isGeneral() const { return m_general; }
    bool isPercent() const { return m_percent; }
    int decimals() const { return m_decimals; }

    QString display(double value, const QLocale &locale) const;
    // Numbers by the format, texts as they are, errors by their code, nothing
    // for an empty cell.
    QString display(const Value &value, const QLocale &locale) const;

    // Up to `digits` significant digits, no thousands separator, trailing
    // zeros dropped; very large or very small magnitudes in exponent form
    // (six digits in a cell's width, all of them from 15 digits on).
    static QString general(double value, int digits, const QLocale &locale);

    // The number in as few digits as read back as exactly this number, in
    // the locale's notation, in per cent with "%" when `percent`; exponent
    // form from 10^15 and below 10^-9.
    static QString exact(double value, bool percent, const QLocale &locale);

private:
    bool m_general = true;
    bool m_percent = false;
    bool m_grouped = false;
    int m_decimals = 0;
};

} // namespace tarvo::planning
