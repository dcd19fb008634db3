#pragma once

#include "planning/engine/Cell.h"
#include "planning/engine/Token.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace tarvo::planning {

class Workbook;

// What the user typed into a cell, read the way spreadsheet programs read it:
// nothing clears the cell; a leading "=" makes a formula; a number in the
// locale's notation (or with a decimal point), with optional thousands
// blanks, exponent and a trailing "%" (5% is 0.05) is a number; a leading
// apostrophe keeps the rest as text; anything else is text.
struct CellInput
{
    Cell::Kind kind = Cell::Kind::Empty;
    double number = 0.0;
    bool percent = false; // a number typed with "%"
    QString text; // the text, or the formula with its "="

    static CellInput read(const QString &typed, const QLocale &locale);

    // Reads a number as above; nullopt when the text is none.
    static std::optional<double> readNumber(const QString &typed, const QLocale &locale);

    // The text to edit for a cell: the formula as written, a number in the
    // fewest digits that read back as exactly that number (in per cent
    // under a per cent format), a text as it is (with an apostrophe where it
    // would otherwise read as a number or a formula). Entered again, the
    // text gives the cell the same content.
    static QString editText(const Cell *cell, const CellStyle &style, const QLocale &locale);
};

// Puts what the user typed into the workbook. A number of 1 or more typed
// without "%" into a cell formatted in per cent is taken as per cent (7 is
// 7 %, 0,07 stays 7 %). A number typed with "%" into a
// cell of the general format gives the cell a percent format ("0%", or
// "0.00%" for a fraction of a per cent). A formula that cannot be read is
// refused with its fault, the cell unchanged.
std::optional<FormulaError> enterInput(Workbook &book, const CellRef &ref, const QString &typed,
                                       const QLocale &locale);

} // namespace tarvo::planning
