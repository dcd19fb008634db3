/*
 * Turns the batch command's arguments into one output path, exports the planning workbook there
 * and maps the outcome to an exit code.
 */
#include "planning/PlanningCommand.h"

#include "planning/XlsxExport.h"

#include <QTextStream>

namespace tarvo::planning {

int runPlanningCommand(const QStringList &arguments, QTextStream &errors)
{
    QString path;
    // "-o" alone, or a lone argument starting with "-", leaves path empty, which gives exit code
    // 2.
    if (arguments.size() == 2 && arguments[0] == u"-o")
        path = arguments[1];
    else if (arguments.size() == 1 && !arguments[0].startsWith(u'-'))
        path = arguments[0];
    if (path.isEmpty()) {
        errors << QStringLiteral("Укажите файл книги: planning -o ФАЙЛ.xlsx") << Qt::endl;
        return 2;
    }
    // An empty result means the file was written.
    const QString failure = exportPlanningWorkbookXlsx(path);
    if (!failure.isEmpty()) {
        errors << failure << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace tarvo::planning
