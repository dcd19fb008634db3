// The editing side of DataGrid: edit triggers, the editing keys, dropping an
// untouched new row when the focus leaves the grid, and refusals of the model
// shown in the error box.

#include "ui/DataGrid.h"

#include "data/CurrentRowModel.h"
#include "ui/GridDelegate.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"
#include "ui/RowIndicator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace tarvo::ui {

namespace {

QAbstractItemView::EditTriggers editTriggersFor(bool canEdit)
{
    if (!canEdit)
        return QAbstractItemView::NoEditTriggers;
    return QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
           | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
}

} // namespace

void DataGrid::connectEditing(CurrentRowModel *rows)
{
    m_modelConnections << connect(rows, &CurrentRowModel::failed, this, &DataGrid::reportRefusal);
    m_modelConnections << connect(rows, &CurrentRowModel::rowStateChanged, this, &DataGrid::updateRowMark);
    m_modelConnections << connect(rows, &CurrentRowModel::currentRowChanged, this, &DataGrid::updateRowMark);
    updateRowMark();
}

void DataGrid::setEditable(bool editable)
{
    m_editable = editable;
    setEditTriggers(editTriggersFor(canEdit()));
    if (editable)
        connect(qApp, &QApplication::focusChanged, this, &DataGrid::onFocusChanged, Qt::UniqueConnection);
}

void DataGrid::setReadOnly(bool readOnly)
{
    if (readOnly)
        closeOpenEditor();
    m_readOnly = readOnly;
    setEditTriggers(editTriggersFor(canEdit()));
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!canEdit())
        return false;
    QWidget *before = openEditor();
    const bool opened = QTableView::edit(index, trigger, event);
    QWidget *editor = openEditor();
    if (opened && editor && editor != before) {
        m_editorChanged = false;
        // Typing into the editor is a change pending in the grid, as a
        // typed key that opened it is.
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            connect(line, &QLineEdit::textEdited, this, [this] {
                if (!m_editorChanged) {
                    m_editorChanged = true;
                    Q_EMIT pendingEditChanged();
                }
            });
            if (trigger == AnyKeyPressed)
                m_editorChanged = true;
        }
        Q_EMIT pendingEditChanged();
    }
    return opened;
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    if (!openEditor()) {
        m_editorChanged = false;
        Q_EMIT pendingEditChanged();
    }
}

QWidget *DataGrid::openEditor() const
{
    return state() == QAbstractItemView::EditingState ? m_delegate->openEditor() : nullptr;
}

bool DataGrid::commitOpenEditor()
{
    QWidget *editor = openEditor();
    if (!editor)
        return true;
    const int refusalsBefore = m_refusals;
    commitData(editor);
    if (m_refusals != refusalsBefore)
        return false;   // the editor stays open with its text
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DataGrid::closeOpenEditor()
{
    if (QWidget *editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool DataGrid::appendRow()
{
    QAbstractItemModel *m = model();
    if (!currentRowModel() || !canEdit() || !commitOpenEditor())
        return false;
    return m->insertRows(m->rowCount(), 1);
}

bool DataGrid::deleteCurrentRowAsked()
{
    CurrentRowModel *rows = currentRowModel();
    if (!rows || !canEdit() || rows->currentRow() < 0)
        return false;
    closeOpenEditor();
    QPointer<DataGrid> alive(this);
    if (!askOkCancel(this, QStringLiteral("Delete record?")) || !alive)
        return false;
    const int row = rows->currentRow();
    return row >= 0 && model()->removeRows(row, 1);
}

bool DataGrid::editingKey(QKeyEvent *event)
{
    CurrentRowModel *rows = currentRowModel();
    if (!rows || !canEdit())
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Insert:
        if (modifiers != Qt::NoModifier)
            return false;
        appendRow();
        return true;
    case Qt::Key_Delete:
        if (modifiers != Qt::ControlModifier)
            return false;
        deleteCurrentRowAsked();
        return true;
    case Qt::Key_Down: {
        if (modifiers != Qt::NoModifier)
            return false;
        const int count = model()->rowCount();
        if (count > 0 && rows->currentRow() < count - 1)
            return false;   // an ordinary move down
        // Past the last row: a new row, unless the last row is a new one
        // still waiting for its values.
        if (!rows->isNewRowUntouched())
            appendRow();
        return true;
    }
    default:
        return false;
    }
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (editingKey(event)) {
        event->accept();
        return;
    }
    // A move by position lands where the store says: the rows are renewed
    // first when another commit changed them (nothing is read otherwise).
    switch (event->key()) {
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (CurrentRowModel *rows = currentRowModel(); rows && state() != EditingState)
            rows->renewBeforeMove();
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void DataGrid::onFocusChanged(QWidget *old, QWidget *now)
{
    if (!old || !now || now->window() != window())
        return;   // another window or a popup: the grid is not being left
    const bool wasInside = old == this || isAncestorOf(old);
    const bool isInside = now == this || isAncestorOf(now);
    if (!wasInside || isInside)
        return;
    if (CurrentRowModel *rows = currentRowModel())
        rows->dropUntouchedNewRow();
}

void DataGrid::updateRowMark()
{
    CurrentRowModel *rows = currentRowModel();
    RowIndicator::Mark mark = RowIndicator::Mark::Browse;
    if (rows && rows->rowState() == CurrentRowModel::RowState::Edit)
        mark = RowIndicator::Mark::Edit;
    else if (rows && rows->rowState() == CurrentRowModel::RowState::Insert)
        mark = RowIndicator::Mark::Insert;
    m_indicator->setMark(mark);
}

void DataGrid::reportRefusal(const QString &message)
{
    ++m_refusals;
    // Shown once the click, key or commit that met the refusal is handled,
    // so no modal loop runs inside the view's own handling.
    QTimer::singleShot(0, this, [message] { showErrorBox(message); });
}

} // namespace tarvo::ui
