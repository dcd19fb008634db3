// tarvo-planning-xlsx -o FILE.xlsx: saves the planning workbook as it stands
// at start, without a store or a display.
#include "planning/PlanningCommand.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream errors(stderr);
    return tarvo::planning::runPlanningCommand(app.arguments().mid(1), errors);
}
