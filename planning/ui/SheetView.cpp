#include "planning/ui/SheetView.h"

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
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tarvo::planning {

SheetView::SheetView(SheetModel *model, QWidget *parent)
    : QTableView(parent), m_model(model), m_delegate(new SheetDelegate(this))
{
    model->setParent(this);
    setModel(model);
    setItemDelegate(m_delegate);
    setFont(SheetModel::cellFont());
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    applyLayout();

    connect(m_delegate, &SheetDelegate::refused, this, &SheetView::inputRefused);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeTextBoxes(); });
    setCurrentIndex(model->index(0, 0));
}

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
    verticalHeader()->setMinimumSectionSize(rowHeight);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        setColumnWidth(c, columnPixels(book.columnWidth(sheet, c)));
        setColumnHidden(c, book.layout(sheet).hiddenColumns.contains(c));
    }
    for (const TextBox &box : book.layout(sheet).textBoxes) {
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

void SheetView::copySelection()
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    int top = selected.first().row(), bottom = top, left = selected.first().column(), right = left;
    for (const QModelIndex &i : selected) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QStringList fields;
        for (int c = left; c <= right; ++c) {
            if (!isColumnHidden(c))
                fields << m_model->index(r, c).data(Qt::DisplayRole).toString();
        }
        lines << fields.join(u'\t');
    }
    QApplication::clipboard()->setText(lines.join(u'\n'));
}

void SheetView::clearSelection()
{
    QList<CellRef> cells;
    for (const QModelIndex &i : selectionModel()->selectedIndexes())
        cells.append({m_model->sheet(), i.row(), i.column()});
    m_model->document()->clear(cells);
}

void SheetView::keyPressEvent(QKeyEvent *event)
{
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
            if (event->matches(QKeySequence::Copy)) {
                copySelection();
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
        if (at.isValid() && !selectionModel()->isSelected(at))
            setCurrentIndex(at);
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("CellMenu"));
        QAction *edit = menu.addAction(QStringLiteral("&Изменить ячейку"), this, &SheetView::editCurrent);
        edit->setObjectName(QStringLiteral("actEdit"));
        edit->setShortcut(QKeySequence(Qt::Key_F2));
        edit->setEnabled(currentIndex().isValid());
        QAction *copy = menu.addAction(QStringLiteral("&Копировать"), this, &SheetView::copySelection);
        copy->setObjectName(QStringLiteral("actCopy"));
        copy->setShortcut(QKeySequence::Copy);
        copy->setEnabled(selectionModel()->hasSelection());
        QAction *clear = menu.addAction(QStringLiteral("&Очистить"), this, &SheetView::clearSelection);
        clear->setObjectName(QStringLiteral("actClear"));
        clear->setShortcut(QKeySequence(Qt::Key_Delete));
        clear->setEnabled(selectionModel()->hasSelection());
        menu.addSeparator();
        QAction *save = menu.addAction(QStringLiteral("&Сохранить книгу в файл Excel..."), this,
                                       &SheetView::exportRequested);
        save->setObjectName(QStringLiteral("actExport"));
        menu.exec(event->globalPos());
        event->accept();
    });
}

void SheetView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QModelIndex at = currentIndex();
    QTableView::closeEditor(editor, hint);
    ui::guard([&] {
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
    m_refused = true;
    // After the editor has closed: show the fault, then hand the text back.
    QTimer::singleShot(0, this, [this, index = QPersistentModelIndex(index), typed, message] {
        ui::guard([&] {
            ui::showErrorBox(QStringLiteral("Ошибка в формуле. %1").arg(message));
            if (!index.isValid())
                return;
            setCurrentIndex(index);
            m_delegate->setPendingText(typed);
            edit(index);
        });
    });
}

} // namespace tarvo::planning
