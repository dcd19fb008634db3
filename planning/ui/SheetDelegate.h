#pragma once

#include <QStyledItemDelegate>

class QTableView;

namespace tarvo::planning {

// Draws and edits the cells of a sheet the way a spreadsheet does: a text
// runs on over the empty cells to its right (the grid line under it left
// out), a number too wide for its column shows as "###", the current cell
// has a thick frame. Editing happens in a frameless line in the cell.
class SheetDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SheetDelegate(QTableView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The next editor opens with this text in place of the cell's own
    // (to hand a refused formula back to the user).
    void setPendingText(const QString &text) { m_pending = text; }

    // The last column the contents of a cell cover: its own column, or a
    // column further right that its text runs on into.
    int coveredUpTo(int row, int col) const;

signals:
    // What the user typed into the cell was refused.
    void refused(const QModelIndex &index, const QString &typed, const QString &message);

private:
    // The cell whose text runs into this empty cell, or -1.
    int overflowingFrom(int row, int col) const;
    QString text(int row, int col) const;
    void paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QTableView *m_view;
    mutable QString m_pending;
};

} // namespace tarvo::planning
