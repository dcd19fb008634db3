#pragma once

#include "ui/DataGrid.h"
#include "ui/GridHeader.h"

#include <QString>

#include <algorithm>

namespace tarvo::test {

// Whether every figure of the rows in view of a grid is drawn whole (not
// cut, not "###", no tool tip) and every title of a figure column fits;
// `why` says which did not.
inline bool figuresWhole(const ui::DataGrid &grid, QString *why)
{
    const QAbstractItemModel *m = grid.model();
    const int first = grid.rowAt(0);
    int last = grid.rowAt(grid.viewport()->height() - 1);
    if (last < 0)
        last = m->rowCount() - 1;
    for (int c = 0; c < grid.gridColumnCount(); ++c) {
        if (!grid.isFigureColumn(c))
            continue;
        const int logical = grid.modelColumn(c);
        if (grid.titleHeader()->titleWidth(logical) > grid.columnWidth(logical)) {
            *why = QStringLiteral("the title of column %1 is cut").arg(c);
            return false;
        }
        for (int row = std::max(first, 0); first >= 0 && row <= last; ++row) {
            const QModelIndex index = m->index(row, logical);
            if (grid.cellText(index) != index.data().toString() || !grid.cellToolTip(index).isEmpty()) {
                *why = QStringLiteral("row %1, column %2 shows «%3» for «%4»")
                           .arg(row).arg(c).arg(grid.cellText(index), index.data().toString());
                return false;
            }
        }
    }
    return true;
}

} // namespace tarvo::test
