#include "ui/ListSortRule.h"

#include "data/Collation.h"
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
    m_query->setSql(withOrderLine(m_query->sql(), m_codeOrderLine));
    m_grid->clearSortMarkers();
    m_grid->setSortMarker(0, SortMarker::Down);
}

QString ListSortRule::orderLine(const QString &field, SortMarker markerAtClick, bool text)
{
    if (text)
        return collation::orderByText(field, markerAtClick == SortMarker::Down);
    QString line = QString::fromLatin1(sql::ListSortPrefix) + field;
    if (markerAtClick == SortMarker::Down)
        line += QString::fromLatin1(sql::ListSortDescending);
    return line;
}

QStringList ListSortRule::withOrderLine(const QStringList &text, const QString &orderLine)
{
    QStringList lines = text;
    if (lines.size() > 1)
        lines.removeAt(1);
    lines << orderLine;
    return lines;
}

void ListSortRule::titleClick(int column, SortMarker markerAtClick)
{
    if (column < 0 || column >= m_fields.size())
        return;
    const QString &field = m_fields.at(column);
    const int index = m_query->fieldIndex(field);
    const bool text = index >= 0 && m_query->fieldDef(index).type == FieldType::Text;
    const QString line = orderLine(field, markerAtClick, text);
    m_query->close();
    m_query->setSql(withOrderLine(m_query->sql(), line));
    m_query->open();
}

} // namespace tarvo::ui
