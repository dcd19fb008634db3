#pragma once

#include "ui/TextCache.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace tarvo::ui {

class DataGrid;
struct GridColumn;

// Draws and edits the cells of a DataGrid after its column definitions: one
// text line per cell (line breaks shown as blanks), the column's alignment,
// bold font and background, boolean cells as a centred read-only check box,
// text that does not fit cut with an ellipsis and shown whole in a tool tip;
// a figure (a value of a figure column, DataGrid::isFigureColumn) is never
// cut: one that does not fit shows "###", whole in the tool tip.
// Read-only and check-box columns get no editor.
//
// Editors over a tarvo::DataSetModel follow the column's field: a looked-up
// field is chosen in a LookupComboBox (the choice is committed at once and
// hands over the chosen row's key), an integer field is typed into an
// IntegerEdit (empty text is no value). Other fields get Qt's own editors.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(DataGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The editor created last, while it exists.
    QWidget *openEditor() const { return m_editor; }

    // The whole text of the cell when the cell cuts it; empty when it fits.
    QString cutText(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The text the cell draws: whole, cut with an ellipsis, or "###" for a
    // figure of a figure column that does not fit.
    QString shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The width a cell needs to show its text whole.
    int wholeWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The text as a cell shows it: trailing line breaks dropped, inner ones as blanks.
    static QString singleLine(const QString &text);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    const GridColumn *columnOf(const QModelIndex &index) const;
    // Applies the column's look to `opt`; returns the full display text.
    QString prepare(QStyleOptionViewItem &opt, const QModelIndex &index) const;
    QRect textRect(const QStyleOptionViewItem &opt) const;
    int textWidth(const QStyleOptionViewItem &opt, const QString &line) const;
    // The text drawn in `width` pixels.
    QString fitted(const QStyleOptionViewItem &opt, const QModelIndex &index, const QString &text,
                   int width) const;

    DataGrid *m_grid;
    mutable QPointer<QWidget> m_editor;
    mutable TextCache m_texts;
};

} // namespace tarvo::ui
