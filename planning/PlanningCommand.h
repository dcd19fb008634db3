#pragma once

#include <QStringList>

class QTextStream;

namespace tarvo::planning {

// The batch command that saves the planning workbook as it stands at start:
// arguments "-o FILE.xlsx" (or the file name alone). Needs no store and no
// display. Complaints go to `errors`; returns the process exit code (0 done,
// 1 the file could not be written, 2 wrong arguments).
int runPlanningCommand(const QStringList &arguments, QTextStream &errors);

} // namespace tarvo::planning
