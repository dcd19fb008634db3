/*
 * Builds the list windows' table view from a GridHeader, a RowIndicator and a GridDelegate, and
 * maps grid columns (entries of the definitions) onto model columns. applyColumns hides model
 * columns no definition uses, moves the rest into definition order, and gives the header their
 * titles and the single sort marker. Model signals are tracked through connections dropped when
 * the model changes. With a CurrentRowModel the current row is kept in step both ways; m_syncing
 * tells the grid's own following moves from the user's, and a refused move is reported and undone
 * later.
 */
#include "ui/DataGrid.h"

#include "data/CurrentRowModel.h"
#include "data/ErrorMessage.h"
#include "ui/GridDelegate.h"
#include "ui/GridHeader.h"
#include "ui/Guard.h"
#include "ui/RowIndicator.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace tarvo::ui {

// The row indicator replaces the vertical header and starts hidden. No view edit trigger opens an
// editor, and the view never sorts; sorting is left to titleBtnClick handlers.
DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
{
    m_header = new GridHeader(this);
    setHorizontalHeader(m_header);
    m_indicator = new RowIndicator(this);
    setVerticalHeader(m_indicator);
    m_indicator->hide();
    m_delegate = new GridDelegate(this);
    setItemDelegate(m_delegate);

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setCornerButtonEnabled(false);
    applyRowHeight();
    applyPalette();

    connect(m_header, &GridHeader::titleClicked, this, &DataGrid::onTitleClicked);
    connect(m_header, &QHeaderView::sectionResized, this, &DataGrid::onSectionResized);
}

// A null signal drops every connection from the application object to this grid.
DataGrid::~DataGrid()
{
    // QWidget's destructor moves the focus away: this grid must not hear it.
    if (qApp)
        disconnect(qApp, nullptr, this, nullptr);
}

// Rows are the font's line height plus 4 pixels, fixed so the user cannot resize them; with a
// 16-pixel font each row is 20 pixels. The minimum is capped at 8 so it never exceeds the default.
void DataGrid::applyRowHeight()
{
    const int height = fontMetrics().height() + 4;
    m_indicator->setMinimumSectionSize(std::min(height, 8));
    m_indicator->setDefaultSectionSize(height);
    m_indicator->setSectionResizeMode(QHeaderView::Fixed);
}

void DataGrid::applyPalette()
{
    // The selection looks the same whether or not the grid has the focus.
    QPalette p = palette();
    // Returns when the inactive colours already match. Otherwise setPalette raises a
    // PaletteChange, and the flag keeps changeEvent from answering it with another pass.
    if (p.color(QPalette::Inactive, QPalette::Highlight) == p.color(QPalette::Active, QPalette::Highlight)
        && p.color(QPalette::Inactive, QPalette::HighlightedText)
               == p.color(QPalette::Active, QPalette::HighlightedText))
        return;
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    m_applyingPalette = true;
    setPalette(p);
    m_applyingPalette = false;
}

void DataGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // A new font changes the row height, so the geometries are recomputed.
    if (event->type() == QEvent::FontChange) {
        applyRowHeight();
        updateGeometries();
    } else if (event->type() == QEvent::PaletteChange && !m_applyingPalette) {
        applyPalette();
    }
}

CurrentRowModel *DataGrid::currentRowModel() const
{
    return qobject_cast<CurrentRowModel *>(model());
}

// Drops the connections to the previous model first, so its signals no longer reach the grid.
// Columns and the current row are then rebuilt even for a null model, which leaves no shown
// columns and no current row.
void DataGrid::setModel(QAbstractItemModel *newModel)
{
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();

    QTableView::setModel(newModel);
    m_model = newModel;
    m_valueWidth.clear();   // figures are measured anew over another model
    if (newModel) {
        // Connected after the view's and the header's own handlers, so these
        // run once the sections have been rebuilt.
        m_modelConnections << connect(newModel, &QAbstractItemModel::modelReset, this, [this] {
            applyColumns();
            syncFromModel();
        });
        m_modelConnections << connect(newModel, &QAbstractItemModel::columnsInserted, this,
                                      &DataGrid::applyColumns);
        m_modelConnections << connect(newModel, &QAbstractItemModel::columnsRemoved, this,
                                      &DataGrid::applyColumns);
        m_modelConnections << connect(newModel, &QAbstractItemModel::columnsMoved, this,
                                      &DataGrid::applyColumns);
        m_modelConnections << connect(newModel, &QAbstractItemModel::layoutChanged, this,
                                      &DataGrid::syncFromModel);
        m_modelConnections << connect(newModel, &QAbstractItemModel::headerDataChanged, this,
                                      [this] { m_header->viewport()->update(); });
        if (auto *rows = qobject_cast<CurrentRowModel *>(newModel)) {
            m_modelConnections << connect(rows, &CurrentRowModel::currentRowChanged, this,
                                          [this](int row) {
                                              // A model move the grid itself is making is not
                                              // echoed back into a second move.
                                              if (!m_syncing)
                                                  moveToRow(row);
                                          });
            connectEditing(rows);
        }
    }
    applyColumns();
    syncFromModel();
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    // Design widths start as the definitions' widths, with negatives clamped to 0, which takes the
    // default width. A marker on a column past the new count is dropped.
    m_columns = columns;
    m_design.clear();
    m_valueWidth.clear();
    for (const GridColumn &column : columns)
        m_design << std::max(0, column.width);
    if (m_markedColumn >= gridColumnCount()) {
        m_markedColumn = -1;
        m_marker = SortMarker::None;
    }
    applyColumns();
}

int DataGrid::gridColumnCount() const
{
    if (!m_columns.isEmpty())
        return int(m_columns.size());
    return model() ? model()->columnCount() : 0;
}

int DataGrid::modelColumn(int column) const
{
    if (column < 0 || column >= gridColumnCount())
        return -1;
    return m_columns.isEmpty() ? column : m_columns.at(column).field;
}

// The first definition with the field wins, so a model column defined twice maps back to its first
// grid column.
int DataGrid::gridColumnOf(int modelColumn) const
{
    if (modelColumn < 0)
        return -1;
    if (m_columns.isEmpty())
        return modelColumn < gridColumnCount() ? modelColumn : -1;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).field == modelColumn)
            return c;
    }
    return -1;
}

bool DataGrid::isTitleButton(int column) const
{
    return !m_columns.isEmpty() && column >= 0 && column < m_columns.size()
           && m_columns.at(column).titleButton;
}

// Definitions with fields 2, 5, 2 over a six-column model show grid columns 0 and 1; the third is
// skipped as a repeat. A definition whose field the model lacks, or whose section is hidden, is
// skipped too.
QVector<int> DataGrid::shownColumns() const
{
    QVector<int> shown;
    const int modelColumns = model() ? model()->columnCount() : 0;
    for (int c = 0; c < gridColumnCount(); ++c) {
        const int logical = modelColumn(c);
        if (logical < 0 || logical >= modelColumns || m_header->isSectionHidden(logical))
            continue;
        if (gridColumnOf(logical) != c)
            continue;   // a model column defined twice is shown once
        shown << c;
    }
    return shown;
}

void DataGrid::applyColumns()
{
    const int modelColumns = model() ? model()->columnCount() : 0;
    // Without definitions, the design widths follow the model's column count; new columns get 0
    // and so the default width.
    if (m_columns.isEmpty() && m_design.size() != modelColumns)
        m_design.resize(modelColumns);

    // m_fitting marks the section changes below as the grid's own.
    m_fitting = true;
    m_header->clearTitles();
    if (m_columns.isEmpty()) {
        for (int logical = 0; logical < modelColumns; ++logical)
            m_header->setSectionHidden(logical, false);
    } else {
        QVector<bool> used(modelColumns, false);
        for (const GridColumn &column : std::as_const(m_columns)) {
            if (column.field >= 0 && column.field < modelColumns)
                used[column.field] = true;
        }
        for (int logical = 0; logical < modelColumns; ++logical)
            m_header->setSectionHidden(logical, !used.at(logical));
        // Put the shown sections into the order of the definitions.
        int target = 0;
        QVector<bool> placed(modelColumns, false);
        for (const GridColumn &column : std::as_const(m_columns)) {
            if (column.field < 0 || column.field >= modelColumns || placed.at(column.field))
                continue;
            placed[column.field] = true;
            // target counts the sections placed so far. Each defined model column moves to the
            // next visual position, which leaves the hidden sections after them.
            const int from = m_header->visualIndex(column.field);
            if (from != target)
                m_header->moveSection(from, target);
            ++target;
            m_header->setTitle(column.field, column.title, column.titleAlignment, column.titleButton);
        }
    }
    m_fitting = false;
    applySpokenTitles();

    // The single sort marker is redrawn on its model column, provided the marked grid column still
    // maps into the model.
    m_header->clearSortMarkers();
    const int marked = modelColumn(m_markedColumn);
    if (marked >= 0 && marked < modelColumns)
        m_header->setSortMarker(marked, m_marker);

    updateGeometries();
    fitColumns();
}

SortMarker DataGrid::sortMarker(int column) const
{
    return (column >= 0 && column == m_markedColumn) ? m_marker : SortMarker::None;
}

// Out-of-range columns are ignored. None clears only the marked column's marker and is ignored on
// any other; Down or Up moves the single marker to this column.
void DataGrid::setSortMarker(int column, SortMarker marker)
{
    if (column < 0 || column >= gridColumnCount())
        return;
    if (marker == SortMarker::None) {
        if (column != m_markedColumn)
            return;
        m_markedColumn = -1;
        m_marker = SortMarker::None;
    } else {
        m_markedColumn = column;
        m_marker = marker;
    }
    m_header->clearSortMarkers();
    const int logical = modelColumn(m_markedColumn);
    if (logical >= 0)
        m_header->setSortMarker(logical, m_marker);
}

void DataGrid::clearSortMarkers()
{
    m_markedColumn = -1;
    m_marker = SortMarker::None;
    m_header->clearSortMarkers();
}

void DataGrid::onTitleClicked(int logical, Qt::KeyboardModifiers modifiers)
{
    const int column = gridColumnOf(logical);
    if (!isTitleButton(column))
        return;
    const SortMarker atClick = sortMarker(column);
    // The handler may delete the grid, so the grid is checked before the marker moves.
    // keepSortMarkers called during the emit sets the flag, which exchange reads and resets.
    QPointer<DataGrid> alive(this);
    m_keepSortMarkers = false;
    Q_EMIT titleBtnClick(column, atClick, modifiers);
    if (!alive || std::exchange(m_keepSortMarkers, false) || !m_autoSortMarking)
        return;
    SortMarker next = SortMarker::Down;
    if (atClick == SortMarker::Down)
        next = SortMarker::Up;
    else if (atClick == SortMarker::Up && (modifiers & Qt::ControlModifier))
        next = SortMarker::None;
    clearSortMarkers();
    setSortMarker(column, next);
}

// Writes a title only where the model's differs, so unchanged titles cause no setHeaderData call.
void DataGrid::applySpokenTitles()
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    for (const GridColumn &column : std::as_const(m_columns)) {
        if (column.field < 0 || column.field >= m->columnCount())
            continue;
        const QString spoken = GridHeader::spokenTitle(column.title);
        if (m->headerData(column.field, Qt::Horizontal, Qt::DisplayRole).toString() != spoken)
            m->setHeaderData(column.field, Qt::Horizontal, spoken, Qt::DisplayRole);
    }
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    // QAbstractScrollArea hands the viewport's resizes to this handler.
    QTableView::resizeEvent(event);
    fitColumns();
}

void DataGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    fitColumns();
}

// The indicator takes width from the viewport, so the geometries are updated before the columns
// are fitted again.
void DataGrid::setRowIndicatorShown(bool shown)
{
    m_indicator->setVisible(shown);
    updateGeometries();
    fitColumns();
}

// isHidden reflects setRowIndicatorShown even while the grid itself is not shown, which isVisible
// would not.
bool DataGrid::isRowIndicatorShown() const
{
    return !m_indicator->isHidden();
}

QString DataGrid::cellToolTip(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    return m_delegate->cutText(cellOption(index), index);
}

QString DataGrid::cellText(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    return m_delegate->shownText(cellOption(index), index);
}

QString DataGrid::titleToolTip(const QPoint &headerPos) const
{
    return m_header->cutTitleAt(headerPos);
}

// With a CurrentRowModel the grid goes to the model's row; with any other model only the indicator
// follows the view's own current index.
void DataGrid::syncFromModel()
{
    if (CurrentRowModel *rows = currentRowModel())
        moveToRow(rows->currentRow());
    else
        m_indicator->setCurrentRow(currentIndex().isValid() ? currentIndex().row() : -1);
}

void DataGrid::moveToRow(int row)
{
    QAbstractItemModel *m = model();
    if (!m || !selectionModel())
        return;
    // Restores the flag as it was: a reset of the model can arrive while the
    // grid is itself moving the model's row.
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    // A row outside the model, such as -1 or any row of an empty model, clears the selection and
    // the indicator.
    if (row < 0 || row >= m->rowCount()) {
        selectionModel()->clear();
        m_indicator->setCurrentRow(-1);
    } else {
        // Keeps the column the cursor was in. If there is none or it is hidden, it takes the first
        // shown column, or model column 0 when nothing is shown.
        int logical = currentIndex().isValid() ? currentIndex().column() : -1;
        if (logical < 0 || m_header->isSectionHidden(logical)) {
            const QVector<int> shown = shownColumns();
            logical = shown.isEmpty() ? 0 : modelColumn(shown.first());
        }
        const QModelIndex index = m->index(row, logical);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                     | QItemSelectionModel::Rows);
        if (!m_header->isSectionHidden(logical))
            scrollTo(index);
        m_indicator->setCurrentRow(row);
    }
}

// Pushes a user's move to the model. This is skipped while the grid is following the model, and
// when the model is already on the row.
void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_indicator->setCurrentRow(current.isValid() ? current.row() : -1);
    CurrentRowModel *rows = currentRowModel();
    if (m_syncing || !rows || !current.isValid() || rows->currentRow() == current.row())
        return;
    try {
        // The flag is set during setCurrentRow, so the currentRowChanged the model emits does not
        // move the grid again.
        const QScopedValueRollback<bool> syncing(m_syncing, true);
        rows->setCurrentRow(current.row());
    } catch (...) {
        // The model stays where it is (a refused post keeps its row in
        // editing with what was entered); the grid follows it back below.
        reportRefusal(currentErrorMessage());
    }
    // The deferred call is tied to the grid, so it is dropped if the grid is destroyed before it
    // fires.
    if (rows->currentRow() != current.row()) {
        // The model did not go there (or went elsewhere): follow it once the
        // view has finished handling the click or key.
        QTimer::singleShot(0, this, [this] { syncFromModel(); });
    }
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The position is checked before the base handler runs; a double click on empty space below
    // the rows emits nothing.
    const bool onRow = indexAt(event->position().toPoint()).isValid();
    QTableView::mouseDoubleClickEvent(event);
    if (onRow)
        Q_EMIT dblClick();
}

} // namespace tarvo::ui
