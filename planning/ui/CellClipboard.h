#pragma once

#include "planning/ui/WorkbookDocument.h"

#include <QList>
#include <QLocale>

class QMimeData;

namespace tarvo::planning {

// Cells on the clipboard. Other programs get (and give) tab-separated text,
// one line per row, each cell as it shows; the workbook itself also gets
// the cells' contents and styles and where they were copied from, so that
// a pasted formula keeps its meaning: relative references move with the
// paste, "$" references stay. Cut cells move: their formulas are not moved
// with them, and the cells they leave are cleared.
class CellClipboard
{
public:
    // The clipboard's contents for a rectangle of a sheet.
    static QMimeData *copy(const WorkbookDocument &document, int sheet, const CellRange &cells, bool cut,
                           const QLocale &locale);

    // What pasting `data` with its top left corner at `at` puts into the
    // cells: contents and styles, cut cells outside the target emptied.
    // Tab-separated text from elsewhere is read as typed into each cell
    // (numbers in the user's notation, formulas, texts). Empty when there
    // is nothing to paste.
    static QList<CellState> paste(const WorkbookDocument &document, const QMimeData &data, const CellRef &at,
                                  const QLocale &locale);

    // Whether the clipboard data holds cells cut from the workbook (to be
    // taken off the clipboard once pasted).
    static bool isCut(const QMimeData &data);

    static const char *const MimeType;
};

} // namespace tarvo::planning
