#pragma once

// What the planning tests read of a workbook alike: a cell by sheet name and
// address, amounts in hundredths, and Russian figures written with "_" for
// the no-break blank that groups thousands.

#include "planning/engine/CellRef.h"
#include "planning/engine/Workbook.h"

#include <QChar>
#include <QString>

#include <cmath>

namespace tarvo::planning::cells {

// The cell at `cell` ("C4") of the sheet named `sheet`.
inline CellRef at(const Workbook &book, const char *sheet, const char *cell)
{
    const CellPos pos = parseCellName(QString::fromLatin1(cell)).value();
    return {book.sheetIndex(QString::fromUtf8(sheet)).value(), pos.row, pos.col};
}

// Hundredths of a value, rounded half away from zero.
inline qint64 cents(double value)
{
    return qint64(std::llround(value * 100.0));
}

// The Russian thousands separator is a no-break blank, written "_" here.
inline QString nb(const QString &text)
{
    return QString(text).replace(u'_', QChar(0x00A0));
}

} // namespace tarvo::planning::cells
