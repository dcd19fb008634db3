#pragma once

#include <QString>

namespace tarvo::planning {

class Workbook;

// Puts the text boxes of the workbook's sheets into an .xlsx file that holds
// the workbook's sheets in order (as exportWorkbookXlsx writes them): a
// drawing per sheet with boxes, each box a rectangle with its text anchored
// over its cells, the lines of the text as paragraphs in the cells' font.
// The file is rewritten beside itself and then put in place in one step.
// Returns an empty string on success, else the reason in Russian (without the
// file's name: the caller says which file it was writing).
QString addTextBoxes(const Workbook &book, const QString &path);

} // namespace tarvo::planning
