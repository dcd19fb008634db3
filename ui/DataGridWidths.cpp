// The column widths of a DataGrid: the design widths stretched to the
// viewport, figure columns never narrower than their title and the widest
// figure shown, the user's own resizing.

#include "ui/DataGrid.h"

#include "data/CurrentRowModel.h"
#include "data/DataSetModel.h"
#include "data/FieldDef.h"
#include "ui/GridDelegate.h"
#include "ui/GridHeader.h"

#include <QEvent>
#include <QPaintEvent>

#include <algorithm>

namespace tarvo::ui {

namespace {

bool isFigureType(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
    case FieldType::Currency:
    case FieldType::Float:
    case FieldType::DateTime:
        return true;
    case FieldType::Text:
    case FieldType::Boolean:
        return false;
    }
    return false;
}

// Splits `total` pixels by `weights` with cumulative rounding: the right
// edges are the proportional points, so the parts add up to `total` exactly.
QVector<int> spread(const QVector<qint64> &weights, int total)
{
    qint64 sum = 0;
    for (qint64 w : weights)
        sum += w;
    QVector<int> parts;
    parts.reserve(weights.size());
    if (sum <= 0) {
        parts.fill(0, weights.size());
        return parts;
    }
    qint64 running = 0;
    int previousEdge = 0;
    for (qint64 w : weights) {
        running += w;
        const int edge = int((running * total + sum / 2) / sum);
        parts << edge - previousEdge;
        previousEdge = edge;
    }
    return parts;
}

} // namespace

void DataGrid::setDefaultColumnWidth(int width)
{
    m_defaultWidth = std::max(1, width);
    fitColumns();
}

int DataGrid::designWidth(int column) const
{
    if (column < 0 || column >= m_design.size())
        return m_defaultWidth;
    if (m_design.at(column) > 0)
        return m_design.at(column);
    return std::max(m_defaultWidth, titleWidth(column));
}

int DataGrid::titleWidth(int column) const
{
    const int logical = modelColumn(column);
    if (logical < 0 || logical >= m_header->count())
        return 0;
    return m_header->titleWidth(logical);
}

bool DataGrid::isFigureColumn(int column) const
{
    const int logical = modelColumn(column);
    QAbstractItemModel *m = model();
    if (!m || logical < 0 || logical >= m->columnCount())
        return false;
    if (column < m_columns.size() && m_columns.at(column).checkBox)
        return false;
    if (const auto *rows = qobject_cast<const DataSetModel *>(m)) {
        const FieldDef *def = rows->fieldDefAt(logical);
        return def && isFigureType(def->type);
    }
    if (m->rowCount() == 0)
        return false;
    const QVariant type = m->index(0, logical).data(FieldTypeRole);
    return type.isValid() && isFigureType(static_cast<FieldType>(type.toInt()));
}

int DataGrid::minimumWidth(int column) const
{
    if (!isFigureColumn(column))
        return 0;
    const int value = column >= 0 && column < m_valueWidth.size() ? m_valueWidth.at(column) : 0;
    return std::max(titleWidth(column), value);
}

QStyleOptionViewItem DataGrid::cellOption(const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    return option;
}

bool DataGrid::measureShownRows(int top, int bottom)
{
    QAbstractItemModel *m = model();
    if (!m || m->rowCount() == 0 || viewport()->height() <= 0)
        return false;
    if (bottom < 0 || bottom >= viewport()->height())
        bottom = viewport()->height() - 1;
    // Only the rows in view: the model may read its rows as they are shown.
    const int first = rowAt(std::max(0, top));
    if (first < 0)
        return false;
    int last = rowAt(bottom);
    if (last < 0)
        last = m->rowCount() - 1;
    if (m_valueWidth.size() < gridColumnCount())
        m_valueWidth.resize(gridColumnCount());

    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // A shown grid line takes one pixel of the cell.
    const int gridLine = showGrid() ? 1 : 0;
    bool grew = false;
    for (int column : shownColumns()) {
        if (!isFigureColumn(column))
            continue;
        const int logical = modelColumn(column);
        int widest = m_valueWidth.at(column);
        for (int row = first; row <= last; ++row) {
            if (isRowHidden(row))
                continue;
            widest = std::max(widest, m_delegate->wholeWidth(option, m->index(row, logical)) + gridLine);
        }
        if (widest > m_valueWidth.at(column)) {
            m_valueWidth[column] = widest;
            grew = true;
        }
    }
    return grew;
}

void DataGrid::fitColumns()
{
    if (m_fitting || !model())
        return;
    measureShownRows();
    layoutColumns();
}

void DataGrid::layoutColumns()
{
    if (m_fitting || !model())
        return;
    const QVector<int> shown = shownColumns();
    const int available = viewport()->width();
    if (shown.isEmpty() || available <= 0)
        return;
    const qsizetype n = shown.size();
    QVector<qint64> design(n);
    QVector<int> minimum(n);
    for (qsizetype i = 0; i < n; ++i) {
        design[i] = designWidth(shown.at(i));
        minimum[i] = minimumWidth(shown.at(i));
    }

    // A column whose proportional share is below its minimum keeps its
    // minimum; the others share what is left in their design proportions,
    // until every share is large enough.
    QVector<bool> fixed(std::max<qsizetype>(n, 0), false);
    int fixedWidth = 0;
    for (bool changed = true; changed;) {
        changed = false;
        qint64 pool = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (!fixed.at(i))
                pool += design.at(i);
        }
        if (pool <= 0)
            break;
        const qint64 rest = available - fixedWidth;
        for (qsizetype i = 0; i < n; ++i) {
            if (!fixed.at(i) && minimum.at(i) > 0 && design.at(i) * rest < qint64(minimum.at(i)) * pool) {
                fixed[i] = true;
                fixedWidth += minimum.at(i);
                changed = true;
            }
        }
    }

    const int floor = m_header->minimumSectionSize();
    QVector<qint64> freeWeights;
    QVector<qint64> fixedWeights;
    for (qsizetype i = 0; i < n; ++i)
        (fixed.at(i) ? fixedWeights : freeWeights) << (fixed.at(i) ? minimum.at(i) : design.at(i));
    const int freeRoom = available - fixedWidth;
    QVector<int> freeWidths;
    QVector<int> fixedWidths;
    if (freeRoom >= floor * int(freeWeights.size())) {
        freeWidths = spread(freeWeights, freeRoom);
        for (qint64 w : std::as_const(fixedWeights))
            fixedWidths << int(w);
    } else {
        // Too narrow for every figure: the other columns keep the least
        // width, the figure columns share the rest (a figure that does not
        // fit then shows "###").
        freeWidths.fill(floor, freeWeights.size());
        fixedWidths = spread(fixedWeights, std::max(0, available - floor * int(freeWeights.size())));
    }

    m_fitting = true;
    qsizetype nextFree = 0;
    qsizetype nextFixed = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int width = fixed.at(i) ? fixedWidths.at(nextFixed++) : freeWidths.at(nextFree++);
        m_header->resizeSection(modelColumn(shown.at(i)), std::max(width, floor));
    }
    m_fitting = false;
}

bool DataGrid::figureColumnTooNarrow() const
{
    for (int column : shownColumns()) {
        if (columnWidth(modelColumn(column)) < minimumWidth(column))
            return true;
    }
    return false;
}

bool DataGrid::viewportEvent(QEvent *event)
{
    // Rows come into view by scrolling, re-reading and editing, and the
    // fonts of the cells and titles are only final once the grid is
    // polished: the figures about to be painted are measured first, and
    // their columns widen before anything is drawn cut. Rows outside the
    // painted part were measured when they were painted.
    if (event->type() == QEvent::Paint && !m_fitting) {
        const QRect painted = static_cast<QPaintEvent *>(event)->rect();
        if (measureShownRows(painted.top(), painted.bottom()) || figureColumnTooNarrow())
            layoutColumns();
    }
    return QTableView::viewportEvent(event);
}

void DataGrid::onSectionResized(int logical, int, int)
{
    if (m_fitting)
        return;
    // A column resized by the user keeps its new width; the columns to its
    // right share what is left of the viewport in their current proportions.
    const int column = gridColumnOf(logical);
    const QVector<int> shown = shownColumns();
    const qsizetype at = shown.indexOf(column);
    if (at < 0)
        return;
    int used = 0;
    for (qsizetype i = 0; i <= at; ++i) {
        const int width = m_header->sectionSize(modelColumn(shown.at(i)));
        m_design[shown.at(i)] = width;
        used += width;
    }
    const QVector<int> right = shown.mid(at + 1);
    if (!right.isEmpty()) {
        QVector<qint64> current;
        for (int c : right)
            current << std::max(1, m_header->sectionSize(modelColumn(c)));
        const int minimum = m_header->minimumSectionSize();
        const int rest = std::max(viewport()->width() - used, minimum * int(right.size()));
        const QVector<int> widths = spread(current, rest);
        m_fitting = true;
        for (qsizetype i = 0; i < right.size(); ++i) {
            const int width = std::max(widths.at(i), minimum);
            m_design[right.at(i)] = width;
            m_header->resizeSection(modelColumn(right.at(i)), width);
        }
        m_fitting = false;
    }
    // No figure column narrower than its figures, also after the user's drag.
    for (int c : shown) {
        if (m_header->sectionSize(modelColumn(c)) < minimumWidth(c)) {
            layoutColumns();
            break;
        }
    }
}

} // namespace tarvo::ui
