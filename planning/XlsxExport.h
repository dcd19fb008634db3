#pragma once

#include <QString>

namespace tarvo::planning {

class Workbook;

struct XlsxOptions
{
    // Store each formula's result as computed here beside the formula, so
    // that a reader that does not calculate shows the figures too. Without
    // them the spreadsheet program that opens the file computes them itself.
    bool cachedResults = true;
};

// Saves a workbook as an .xlsx file: its sheets in order, the texts and
// numbers, the formulas as formulas, the number formats, bold headings,
// column widths, hidden columns, print areas, the active sheet and the text
// boxes over their cells, all in "Arial Cyr" 10 pt. Numbers are written with
// a full stop in every locale. Throws WorkbookError saying why in Russian
// when the file cannot be written; the file is then left as it was.
void exportWorkbookXlsx(const Workbook &book, const QString &path, const XlsxOptions &options = {});

// Saves the planning workbook as the program holds it at start.
void exportPlanningWorkbookXlsx(const QString &path);

} // namespace tarvo::planning
