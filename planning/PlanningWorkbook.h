#pragma once

#include "planning/engine/Workbook.h"

namespace tarvo::planning {

// The sheets of the planning workbook, in tab order.
inline constexpr char SheetResults[] = "Требуется определить";
inline constexpr char SheetGivens[] = "Дано";
inline constexpr char SheetCalculation[] = "Расчет";

// The planning workbook as the program holds it: a model of a trading firm's
// quarterly tax burden on three sheets, "Требуется определить" (the
// results), "Дано" (the inputs) and "Расчет" (the calculation, active), with
// its texts, inputs, formulas, number formats, column widths, text boxes and
// print areas, and every formula computed.
Workbook makePlanningWorkbook();

} // namespace tarvo::planning
