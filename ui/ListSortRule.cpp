/*
 * Sets a list query's text for its variant and re-reads it on title clicks; only the Lists variant
 * goes back to code order, with its down marker, on each showing.
 */
#include "ui/ListSortRule.h"

#include "data/DataSet.h"
#include "ui/DataGrid.h"

namespace tarvo::ui {

ListSortRule::ListSortRule(Variant variant, DataSet *query, DataGrid *grid, const QStringList &fields,
                           const QString &selectLine, const QString &codeOrderLine)
    : m_variant(variant)
    , m_query(query)
    , m_grid(grid)
    , m_fields(fields)
    , m_selectLine(selectLine)
    , m_codeOrderLine(codeOrderLine)
{
    if (variant == Variant::Lists)
        m_query->setSql({selectLine, codeOrderLine});
    else
        m_query->setSql({selectLine});
}

void ListSortRule::prepareShow()
{
    if (m_variant != Variant::Lists)
        return;
    m_query->setSql({m_selectLine, m_codeOrderLine});
    m_grid->clearSortMarkers();
    m_grid->setSortMarker(0, SortMarker::Down);
}

void ListSortRule::titleClick(int column, SortMarker markerAtClick)
{
    // A column outside the field list, including -1, is ignored; otherwise a column marked down at
    // the click is read descending and any other marker ascending.
    if (column < 0 || column >= m_fields.size())
        return;
    // A field the query cannot sort by is refused before the list is closed.
    m_query->setOrderBy(m_fields.at(column), markerAtClick == SortMarker::Down);
    m_query->close();
    m_query->open();
}

} // namespace tarvo::ui
