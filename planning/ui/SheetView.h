#pragma once

#include "planning/engine/CellRef.h"

#include <QList>
#include <QTableView>

class QLabel;

namespace tarvo::planning {

class SheetDelegate;
class SheetModel;

// One sheet on screen: the cells with the sheet's column widths (in
// characters of the cell font) and hidden columns, the text boxes floating
// over their cells, and the keys of a spreadsheet: Enter or F2 or a double
// click edits the current cell (typing starts editing with the key typed),
// Enter in the editor enters the text and moves one cell down, Esc gives up
// the edit (and only the edit: the window stays), Delete clears the selected
// cells, Ctrl+X, Ctrl+C and Ctrl+V cut, copy and paste them, Ctrl+Z undoes
// the last change of cells and Ctrl+Y or Ctrl+Shift+Z redoes it. A formula
// that cannot be read is shown in the error box and handed back for
// correction. The right mouse button offers the commands.
class SheetView : public QTableView
{
    Q_OBJECT
public:
    explicit SheetView(SheetModel *model, QWidget *parent = nullptr);

    SheetModel *sheetModel() const { return m_model; }
    SheetDelegate *sheetDelegate() const { return m_delegate; }
    QList<QLabel *> textBoxes() const { return m_boxes; }

    // A cell is open for editing.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Pixels of a column that is `characters` wide in the cell font.
    static int columnPixels(double characters);

    // The commands of the context menu.
    using QTableView::edit;
    void editCurrent();
    void copySelection();
    void cutSelection();
    void paste();
    void clearSelection();
    void undo();
    void redo();

    // The selected rectangle (the current cell when nothing is selected).
    CellRange selectedRange() const;

signals:
    void exportRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void applyLayout();
    void placeTextBoxes();
    void inputRefused(const QModelIndex &index, const QString &typed, const QString &message);
    void putOnClipboard(bool cut);

    SheetModel *m_model;
    SheetDelegate *m_delegate;
    QList<QLabel *> m_boxes;
    bool m_refused = false;
};

} // namespace tarvo::planning
