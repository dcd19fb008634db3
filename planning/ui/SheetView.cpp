/*
 * Sets up a QTableView over a SheetModel with the sheet's layout, and turns keys and the context
 * menu into commands on the model's WorkbookDocument. Copy and cut go through CellClipboard onto
 * the system clipboard. Paste reads the clipboard back into cell states handed to the document's
 * put, and undo and redo drive the document's undo stack. Text boxes are labels on the viewport,
 * repositioned after every resize, scroll and column resize. A refused entry sets m_refused so
 * that closeEditor does not move down, and the typed text is handed back once the editor has
 * closed.
 */
#include "planning/ui/SheetView.h"

#include "planning/ui/CellClipboard.h"
#include "planning/ui/SheetDelegate.h"
#include "planning/ui/SheetModel.h"
#include "planning/ui/WorkbookDocument.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QUndoStack>

#include <algorithm>
#include <cmath>

namespace tarvo::planning {

SheetView::SheetView(SheetModel *model, QWidget *parent)
    : QTableView(parent), m_model(model), m_delegate(new SheetDelegate(this))
{
    // Parenting the model to the view means it is deleted with the view.
    model->setParent(this);
    setModel(model);
    setItemDelegate(m_delegate);
    setFont(SheetModel::cellFont());
    // The table draws no grid; SheetDelegate draws the lines so it can leave them out where text
    // runs on.
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(true);
    // Contiguous selection keeps the selection a single rectangle, which selectedRange and the
    // clipboard rely on.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The widths are set before sectionResized is connected, so placeTextBoxes runs once at the
    // end of applyLayout rather than once per column.
    applyLayout();

    connect(m_delegate, &SheetDelegate::refused, this, &SheetView::inputRefused);
    ui::connectGuarded(horizontalHeader(), &QHeaderView::sectionResized, this, &SheetView::placeTextBoxes);
    // Starting with a current cell lets the clipboard and edit commands work before any click.
    setCurrentIndex(model->index(0, 0));
}

// The unit is the widest digit of the cell font. With a 7 px digit, 8.43 characters gives
// lround(59.01) + 5 = 64 pixels.
int SheetView::columnPixels(double characters)
{
    const QFontMetrics metrics(SheetModel::cellFont());
    int digit = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QChar(c)));
    return int(std::lround(characters * digit)) + 5;
}

void SheetView::applyLayout()
{
    const Workbook &book = m_model->document()->book();
    const int sheet = m_model->sheet();
    const int rowHeight = QFontMetrics(SheetModel::cellFont()).height() + 2;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // Rows are fixed at the font height plus 2 pixels and cannot be made smaller.
    verticalHeader()->setMinimumSectionSize(rowHeight);
    // Only the columns the model shows get widths and hidden flags from the workbook.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        setColumnWidth(c, columnPixels(book.columnWidth(sheet, c)));
        setColumnHidden(c, book.layout(sheet).hiddenColumns.contains(c));
    }
    for (const TextBox &box : book.layout(sheet).textBoxes) {
        // Each text box becomes a label on the viewport. Its corner cells are kept in the "cells"
        // property as row, column, row, column, for placeTextBoxes to read.
        auto *label = new QLabel(box.text, viewport());
        label->setObjectName(QStringLiteral("TextBox%1").arg(m_boxes.size() + 1));
        label->setFont(SheetModel::cellFont());
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFrameShape(QFrame::Box);
        label->setMargin(2);
        label->setAutoFillBackground(true);
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        // Clicks go through to the cells beneath.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setProperty("cells", QVariantList{box.cells.first.row, box.cells.first.col, box.cells.last.row,
                                                 box.cells.last.col});
        m_boxes.append(label);
    }
    placeTextBoxes();
}

void SheetView::placeTextBoxes()
{
    for (QLabel *label : std::as_const(m_boxes)) {
        const QVariantList cells = label->property("cells").toList();
        const QRect first = visualRect(m_model->index(cells[0].toInt(), cells[1].toInt()));
        const QRect last = visualRect(m_model->index(cells[2].toInt(), cells[3].toInt()));
        // The label covers the span from its first to its last cell, inset by 3 px. Visual rects
        // are in viewport coordinates, so this must be redone after every scroll or resize.
        label->setGeometry(first.united(last).adjusted(3, 3, -3, -3));
        label->show();
    }
}

void SheetView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    ui::guard([this] { placeTextBoxes(); });
}

void SheetView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    ui::guard([this] { placeTextBoxes(); });
}

void SheetView::editCurrent()
{
    if (currentIndex().isValid() && !isEditing())
        edit(currentIndex());
}

// Bounding box of the selected indexes. With nothing selected it is the current cell alone;
// putOnClipboard and paste check first that the current cell is valid.
CellRange SheetView::selectedRange() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    const QModelIndex current = currentIndex();
    if (selected.isEmpty())
        return {{current.row(), current.column()}, {current.row(), current.column()}};
    int top = selected.first().row(), bottom = top, left = selected.first().column(), right = left;
    for (const QModelIndex &i : selected) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    return {{top, left}, {bottom, right}};
}

void SheetView::putOnClipboard(bool cut)
{
    if (!currentIndex().isValid())
        return;
    // The clipboard takes ownership of the mime data made by CellClipboard::copy.
    QApplication::clipboard()->setMimeData(
        CellClipboard::copy(*m_model->document(), m_model->sheet(), selectedRange(), cut, QLocale()));
}

void SheetView::copySelection()
{
    putOnClipboard(false);
}

void SheetView::cutSelection()
{
    putOnClipboard(true);
}

void SheetView::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data || !currentIndex().isValid())
        return;
    // Only the selection's top left corner is used; the size of the pasted block comes from the
    // clipboard data.
    const CellRange target = selectedRange();
    const QList<CellState> cells = CellClipboard::paste(
        *m_model->document(), *data, {m_model->sheet(), target.first.row, target.first.col}, QLocale());
    if (cells.isEmpty())
        return;
    const bool cut = CellClipboard::isCut(*data);
    // The name given to put tells a move from a paste.
    m_model->document()->put(cut ? QStringLiteral("Перемещение") : QStringLiteral("Вставка"), cells);
    // Cut cells are moved once.
    if (cut)
        QApplication::clipboard()->clear();
}

void SheetView::clearSelection()
{
    QList<CellRef> cells;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        cells.append({m_model->sheet(), i.row(), i.column()});
    m_model->document()->clear(cells);
}

void SheetView::undo()
{
    m_model->document()->undoStack()->undo();
}

void SheetView::redo()
{
    m_model->document()->undoStack()->redo();
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
    // These keys apply only outside the editor, so Enter, Delete and Ctrl+C while editing reach
    // the line edit. Unhandled keys go to QTableView for navigation and for typing into a cell.
    ui::guard([&] {
        if (!isEditing()) {
            if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
                editCurrent();
                event->accept();
                return;
            }
            if (event->key() == Qt::Key_Delete) {
                clearSelection();
                event->accept();
                return;
            }
            // Standard sequences follow the platform's bindings; the first one that matches runs
            // its command and ends the handling.
            const std::pair<QKeySequence::StandardKey, void (SheetView::*)()> commands[] = {
                {QKeySequence::Copy, &SheetView::copySelection}, {QKeySequence::Cut, &SheetView::cutSelection},
                {QKeySequence::Paste, &SheetView::paste},        {QKeySequence::Undo, &SheetView::undo},
                {QKeySequence::Redo, &SheetView::redo},
            };
            for (const auto &[key, command] : commands) {
                if (event->matches(key)) {
                    (this->*command)();
                    event->accept();
                    return;
                }
            }
            // Redo answers Ctrl+Y and Ctrl+Shift+Z on every platform.
            const QKeyCombination combination = event->keyCombination();
            if (combination == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)
                || combination == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)) {
                redo();
                event->accept();
                return;
            }
        }
        QTableView::keyPressEvent(event);
    });
}

void SheetView::contextMenuEvent(QContextMenuEvent *event)
{
    ui::guard([&] {
        const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        // A right click outside the selection moves the current cell there. A click inside keeps
        // the selection, so the commands act on all of it.
        if (at.isValid() && !selectionModel()->isSelected(at))
            setCurrentIndex(at);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("CellMenu"));
        QUndoStack *stack = m_model->document()->undoStack();
        // Each command runs guarded at its own connection: a failure is shown
        // in the error box and never crosses the menu's own event loop.
        const auto add = [&](const QString &text, const char *name, auto handler) {
            QAction *action = menu.addAction(text);
            action->setObjectName(QLatin1String(name));
            ui::connectGuarded(action, &QAction::triggered, this, handler);
            return action;
        };
        QAction *undo = add(QStringLiteral("&Отменить"), "actUndo", &SheetView::undo);
        undo->setShortcut(QKeySequence::Undo);
        undo->setEnabled(stack->canUndo());
        QAction *redo = add(QStringLiteral("&Повторить"), "actRedo", &SheetView::redo);
        // The shortcut shown for redo is Ctrl+Y, one of the two combinations keyPressEvent
        // accepts.
        redo->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Y));
        redo->setEnabled(stack->canRedo());
        menu.addSeparator();
        QAction *edit = add(QStringLiteral("&Изменить ячейку"), "actEdit", &SheetView::editCurrent);
        edit->setShortcut(QKeySequence(Qt::Key_F2));
        edit->setEnabled(currentIndex().isValid());
        QAction *cut = add(QStringLiteral("&Вырезать"), "actCut", &SheetView::cutSelection);
        cut->setShortcut(QKeySequence::Cut);
        cut->setEnabled(selectionModel()->hasSelection());
        QAction *copy = add(QStringLiteral("&Копировать"), "actCopy", &SheetView::copySelection);
        copy->setShortcut(QKeySequence::Copy);
        copy->setEnabled(selectionModel()->hasSelection());
        QAction *paste = add(QStringLiteral("Вст&авить"), "actPaste", &SheetView::paste);
        paste->setShortcut(QKeySequence::Paste);
        const QMimeData *clipboard = QApplication::clipboard()->mimeData();
        // Paste is offered for any text from other programs as well as for the workbook's own
        // format.
        paste->setEnabled(clipboard && (clipboard->hasText() || clipboard->hasFormat(QString::fromLatin1(CellClipboard::MimeType))));
        QAction *clear = add(QStringLiteral("&Очистить"), "actClear", &SheetView::clearSelection);
        clear->setShortcut(QKeySequence(Qt::Key_Delete));
        clear->setEnabled(selectionModel()->hasSelection());
        menu.addSeparator();
        // Export is not done here: the action only emits exportRequested.
        add(QStringLiteral("&Сохранить книгу в файл Excel..."), "actExport", &SheetView::exportRequested);
        menu.exec(event->globalPos());
        event->accept();
    });
}

void SheetView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex at = currentIndex();
    QTableView::closeEditor(editor, hint);
    ui::guard([&] {
        // inputRefused set m_refused during the commit that comes before this close. Resetting it
        // here keeps the view on the refused cell.
        if (m_refused) {
            m_refused = false;
            return;
        }
        // Enter moves on to the cell below, as in any spreadsheet.
        if (hint == QAbstractItemDelegate::SubmitModelCache && at.isValid() && at.row() + 1 < m_model->rowCount())
            setCurrentIndex(m_model->index(at.row() + 1, at.column()));
    });
}

bool SheetView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    // Typing replaces the cell's contents; any other way into the cell puts
    // the cursor after them, ready to correct.
    if (trigger != QAbstractItemView::AnyKeyPressed) {
        if (auto *line = qobject_cast<QLineEdit *>(indexWidget(index))) {
            line->deselect();
            line->end(false);
        }
    }
    return true;
}

void SheetView::inputRefused(const QModelIndex &index, const QString &typed, const QString &message)
{
    // Set at once, while the commit is still running, so that the closeEditor which follows skips
    // its move down.
    m_refused = true;
    // After the editor has closed: show the fault, then hand the text back.
    ui::callGuardedLater(this, [this, index = QPersistentModelIndex(index), typed, message] {
        ui::showErrorBox(QStringLiteral("Ошибка в формуле. %1").arg(message));
        // The persistent index follows the cell through row and column changes and becomes invalid
        // if the cell is gone. In that case only the box is shown.
        if (!index.isValid())
            return;
        setCurrentIndex(index);
        m_delegate->setPendingText(typed);
        // The public edit() uses a trigger other than AnyKeyPressed, so setEditorData puts in the
        // pending text and the cursor lands after it.
        edit(index);
    });
}

} // namespace tarvo::planning
