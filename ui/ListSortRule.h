#pragma once

#include "ui/GridColumn.h"

#include <QString>
#include <QStringList>

namespace tarvo {
class DataSet;
}

namespace tarvo::ui {

class DataGrid;

// How the list windows sort by a click on a column title. The query text is
// the select line, optionally followed by one order line. A click on a
// column that is not marked down (unmarked, or marked up) re-reads the list
// ascending by that column; a click on the column marked down re-reads it
// descending. The data set writes the order line (DataSet::setOrderBy):
// text columns in the alphabetical order a Russian reader expects. The grid
// moves the marker afterwards (see DataGrid), so the marker shows down while
// the list is ascending and up while descending. The store sorts, on a fresh
// read of the whole list; the cursor is then on the first row.
//
// The directory lists (Variant::Lists) start every showing in code order:
// the text is the select line and the code order line, only the code column
// (the grid's first) is marked, down. The orders list (Variant::Orders)
// starts as the select line alone: the first click adds the order line,
// every later click replaces it, and showing the window touches neither the
// text nor the markers, so the chosen order stays for the life of the window.
class ListSortRule
{
public:
    enum class Variant { Lists, Orders };

    // `fields`: the field name of each grid column, in grid column order.
    ListSortRule(Variant variant, DataSet *query, DataGrid *grid, const QStringList &fields,
                 const QString &selectLine, const QString &codeOrderLine = QString());

    Variant variant() const { return m_variant; }

    // The text and markers for a showing of the window, set while the query
    // is closed: the code order for the lists, nothing for the orders list.
    void prepareShow();
    // Re-reads the query in the order of a click on the title of a grid
    // column that carried `markerAtClick`. Errors of the re-read are thrown.
    void titleClick(int column, SortMarker markerAtClick);

private:
    Variant m_variant;
    DataSet *m_query;
    DataGrid *m_grid;
    QStringList m_fields;
    QString m_selectLine;
    QString m_codeOrderLine;
};

} // namespace tarvo::ui
