#pragma once

#include "ui/GridColumn.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTableView>
#include <QVector>

namespace tarvo {
class CurrentRowModel;
}

namespace tarvo::ui {

class GridDelegate;
class GridHeader;
class RowIndicator;

// The grid of the list windows: a flat, read-only table view over a model,
// whole-row single selection that stays visible without the focus, one text
// line per row, no vertical header (an optional row indicator instead).
//
// Columns are defined by GridColumn entries; a "grid column" is an index into
// that list. Model columns without an entry are not shown. Without any
// definitions every model column is shown with the model's header text.
//
// Column widths: the design widths are stretched proportionally so that the
// columns together fill the viewport's width; this is redone whenever the
// viewport changes size. The user may still resize a column: the columns to
// its right then share the rest of the width, and the new widths become the
// design widths.
//
// Figures are shown whole or not at all. A figure column (numbers, money,
// dates: see isFigureColumn) is never narrower than its title and the widest
// value it has shown: the stretching takes the width it needs from the
// other columns, whose texts end in an ellipsis when cut. Only the rows the
// grid paints are measured (a list that reads its rows as they are shown is
// never read whole for it), and a column only widens as wider values come
// into view. A figure that still cannot fit (a grid narrower than its
// figures) shows "###", and the whole figure in its tool tip.
//
// Titles: multi-level titles with merged upper cells (see GridHeader). A click
// on a button title first emits titleBtnClick with the marker the column
// carried at the click, then (with automatic marking on) moves the marker:
// None -> Down, Down -> Up, Up -> Down, or Up -> None with Ctrl held; all
// other columns lose their marker. The grid never sorts rows itself.
//
// Current row: with a tarvo::CurrentRowModel, a click or key that moves the
// grid's current row moves the model's current row, and a currentRowChanged
// of the model (also after a model reset) moves and scrolls the grid. A move
// the model refuses (a pending change the store will not take) leaves the
// model where it was; the grid goes back to the model's row and shows the
// refusal in the error box once the click or key has been handled. Refusals
// the model reports through CurrentRowModel::failed are shown the same way.
//
// Editing (setEditable, not read-only): cells of columns that are neither
// read-only nor calculated are edited in place (see GridDelegate for the
// editors). The Insert key and Down on the last row append a row at the end
// (Down does nothing on a new row nothing was entered into yet); rows are
// never inserted in the middle from the keyboard. Ctrl+Delete asks
// "Delete record?" (OK / Cancel) and deletes the current row on OK. A new
// row nothing was entered into is dropped when the focus leaves the grid for
// another widget of the window. A read-only grid edits, adds and deletes
// nothing.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    static constexpr int DefaultColumnWidth = 64;

    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    void setModel(QAbstractItemModel *model) override;
    // The model as a CurrentRowModel; null for other models.
    CurrentRowModel *currentRowModel() const;

    // Column definitions, in display order.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    // Number of grid columns: the definitions, or the model's columns without any.
    int gridColumnCount() const;
    // Model column of a grid column; -1 when out of range.
    int modelColumn(int column) const;
    // Grid column that shows a model column; -1 when none does.
    int gridColumnOf(int modelColumn) const;

    // Sort markers, by grid column. Setting Down or Up clears every other column.
    SortMarker sortMarker(int column) const;
    void setSortMarker(int column, SortMarker marker);
    void clearSortMarkers();
    // Whether a title click moves the marker (on by default).
    void setAutoSortMarking(bool on) { m_autoSortMarking = on; }
    bool autoSortMarking() const { return m_autoSortMarking; }
    // Called by a handler of titleBtnClick that did not sort: the markers
    // stay as they are after the click being handled (automatic marking or
    // not), whatever the handler shows before it returns.
    void keepSortMarkers() { m_keepSortMarkers = true; }

    // Width given to columns whose design width is 0.
    void setDefaultColumnWidth(int width);
    int defaultColumnWidth() const { return m_defaultWidth; }
    // Design width of a grid column (after user resizing, its latest width).
    // A column without one takes the default width, or its title's width
    // when the title needs more.
    int designWidth(int column) const;
    // The width a grid column needs to show its title uncut.
    int titleWidth(int column) const;
    // Stretches the columns to the viewport's width (done automatically on
    // resize), figure columns no narrower than minimumWidth.
    void fitColumns();
    // Whether a grid column shows figures: its field is an integer, money,
    // floating-point or date-time field (the model's FieldTypeRole, or the
    // data set's field definition). Check-box columns never do.
    bool isFigureColumn(int column) const;
    // The narrowest width a grid column is given: for a figure column, the
    // width of its title and of the widest value shown in it so far; 0 for
    // other columns.
    int minimumWidth(int column) const;

    // The narrow row indicator at the left; hidden by default.
    void setRowIndicatorShown(bool shown);
    bool isRowIndicatorShown() const;
    RowIndicator *rowIndicator() const { return m_indicator; }

    using QTableView::edit;
    // In-place editing of the non-read-only columns; off by default.
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    // A read-only grid neither edits, adds nor deletes rows, whatever
    // setEditable says; an open editor is closed without taking its text.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Editable and not read-only.
    bool canEdit() const { return m_editable && !m_readOnly; }

    // The keyboard's editing commands, also for the window's own use.
    // Appends a row at the end (the pending change of the current row is
    // posted first); false when the grid cannot edit or the model refused.
    bool appendRow();
    // Asks "Delete record?" and deletes the current row on OK.
    bool deleteCurrentRowAsked();
    // A cell editor is open and the user changed its text since it opened.
    bool hasPendingEdit() const { return m_editorChanged && openEditor(); }
    // Hands an open cell editor's text to the model and closes the editor;
    // false when the model refused it (the editor stays open with its text).
    bool commitEdit() { return commitOpenEditor(); }
    // Closes an open cell editor without taking its text.
    void cancelEdit() { closeOpenEditor(); }

    GridHeader *titleHeader() const { return m_header; }

    // The whole text of a cell when the cell cuts it; empty when it fits.
    QString cellToolTip(const QModelIndex &index) const;
    // The text a cell draws: the whole text, the text cut with an ellipsis,
    // or "###" for a figure that does not fit.
    QString cellText(const QModelIndex &index) const;
    // The whole text of the title cell under a header point when it is cut.
    QString titleToolTip(const QPoint &headerPos) const;

Q_SIGNALS:
    void titleBtnClick(int column, tarvo::ui::SortMarker markerAtClick,
                       Qt::KeyboardModifiers modifiers);
    // A double click on a row.
    void dblClick();
    // hasPendingEdit() may have changed: an editor opened, was typed into or closed.
    void pendingEditChanged();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool viewportEvent(QEvent *event) override;

private:
    void applyColumns();
    // The model's header gives each shown column its title as the user
    // sees it, which is what assistive technology reads.
    void applySpokenTitles();
    void applyRowHeight();
    void applyPalette();
    void syncFromModel();
    void moveToRow(int row);
    void onTitleClicked(int logical, Qt::KeyboardModifiers modifiers);
    void onSectionResized(int logical, int oldSize, int newSize);
    QVector<int> shownColumns() const;
    bool isTitleButton(int column) const;

    // Widths (DataGridWidths.cpp).
    // Measures the figures of the rows in view (or of those the viewport's
    // pixel rows `top` to `bottom` show); true when a column needs more width
    // than before.
    bool measureShownRows(int top = 0, int bottom = -1);
    // Sets the section widths from the design and minimum widths.
    void layoutColumns();
    // A shown figure column is narrower than its minimum width.
    bool figureColumnTooNarrow() const;
    QStyleOptionViewItem cellOption(const QModelIndex &index) const;

    // Editing (DataGridEditing.cpp).
    void connectEditing(CurrentRowModel *rows);
    // Handles the editing keys; true when the key was used.
    bool editingKey(QKeyEvent *event);
    // Commits and closes an open cell editor; false when the model refused its text.
    bool commitOpenEditor();
    void closeOpenEditor();
    QWidget *openEditor() const;
    void onFocusChanged(QWidget *old, QWidget *now);
    void updateRowMark();
    // Shows a refusal in the error box once the current event is handled.
    void reportRefusal(const QString &message);

    QList<GridColumn> m_columns;
    QVector<int> m_design;          // design widths by grid column
    QVector<int> m_valueWidth;      // by grid column: the widest figure shown so far
    GridHeader *m_header = nullptr;
    RowIndicator *m_indicator = nullptr;
    GridDelegate *m_delegate = nullptr;
    QPointer<QAbstractItemModel> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    int m_markedColumn = -1;
    SortMarker m_marker = SortMarker::None;
    int m_defaultWidth = DefaultColumnWidth;
    bool m_autoSortMarking = true;
    bool m_keepSortMarkers = false;   // for the title click being handled
    bool m_editable = false;
    bool m_readOnly = false;
    int m_refusals = 0;             // refusals reported so far
    bool m_editorChanged = false;   // the open editor was typed into
    bool m_fitting = false;         // our own section resizes
    bool m_syncing = false;         // moving the current index after the model
    bool m_applyingPalette = false;
};

} // namespace tarvo::ui
