/*
 * Paints and edits the cells of a sheet using the view's model and column widths. paint wraps
 * paintCell so that an exception still restores the painter. paintCell asks overflowingFrom and
 * coveredUpTo, which both read display texts and column widths afresh on every paint, whose text a
 * cell shows and whether its right grid line is drawn. Editors are plain line edits: setEditorData
 * uses a pending text once, and setModelData reports a SheetModel refusal through the refused
 * signal.
 */
#include "planning/ui/SheetDelegate.h"

#include "planning/ui/SheetModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>

namespace tarvo::planning {

namespace {

// How far a text may run on to the right, in columns.
constexpr int MaxOverflow = 64;
// Pixels of padding on each side of a cell's text; coveredUpTo counts it twice when it measures
// the room a text needs.
constexpr int Margin = 2;

const QColor GridColor(0xd0, 0xd7, 0xe5);
const QColor CurrentFrame(0x21, 0x73, 0x46);

// Only left-aligned texts can run on to the right. SheetModel aligns texts and empty cells left
// and numbers right.
bool isLeftText(const QModelIndex &index)
{
    const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    return align & Qt::AlignLeft;
}

QFont fontOf(const QModelIndex &index)
{
    const QVariant v = index.data(Qt::FontRole);
    return v.isValid() ? v.value<QFont>() : SheetModel::cellFont();
}

} // namespace

SheetDelegate::SheetDelegate(QTableView *view) : QStyledItemDelegate(view), m_view(view) {}

QString SheetDelegate::text(int row, int col) const
{
    return m_view->model()->index(row, col).data(Qt::DisplayRole).toString();
}

// Adds one empty neighbour at a time until the column widths add up to the text plus its margins.
// Example: a text 146 px wide needs 150 px; with 64 px columns the room grows 64, 128, 192, so the
// result is col + 2. It stops early at a non-empty neighbour, at the last column, or after
// MaxOverflow extra columns.
int SheetDelegate::coveredUpTo(int row, int col) const
{
    const QModelIndex index = m_view->model()->index(row, col);
    const QString own = index.data(Qt::DisplayRole).toString();
    if (own.isEmpty() || !isLeftText(index))
        return col;
    const int needed = QFontMetrics(fontOf(index)).horizontalAdvance(own) + 2 * Margin;
    int room = m_view->columnWidth(col);
    int last = col;
    const int columns = m_view->model()->columnCount();
    while (room < needed && last + 1 < columns && last - col < MaxOverflow && text(row, last + 1).isEmpty()) {
        ++last;
        room += m_view->columnWidth(last);
    }
    return last;
}

// Only the nearest non-empty cell to the left can reach here, because a text further left stops at
// it. That cell counts only if its covered span reaches col.
int SheetDelegate::overflowingFrom(int row, int col) const
{
    for (int c = col - 1; c >= 0 && col - c <= MaxOverflow; --c) {
        if (!text(row, c).isEmpty())
            return coveredUpTo(row, c) >= col ? c : -1;
    }
    return -1;
}

void SheetDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Called while painting: a failure leaves the cell blank.
    try {
        painter->save();
        paintCell(painter, option, index);
        painter->restore();
    } catch (...) {
        painter->restore();
    }
}

void SheetDelegate::paintCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = option.rect;
    const int row = index.row();
    const int col = index.column();
    painter->fillRect(r, option.palette.base());
    if (option.state & QStyle::State_Selected) {
        QColor shade = option.palette.highlight().color();
        shade.setAlpha(60);
        painter->fillRect(r, shade);
    }

    QString own = index.data(Qt::DisplayRole).toString();
    int owner = col;
    if (own.isEmpty())
        owner = overflowingFrom(row, col);
    const int covered = owner >= 0 ? coveredUpTo(row, owner) : col;

    // Clipping to this cell lets a text be drawn in a very wide rectangle while each cell paints
    // only its own slice of it.
    painter->setClipRect(r);
    painter->setPen(option.palette.text().color());
    if (!own.isEmpty()) {
        const QFont font = fontOf(index);
        painter->setFont(font);
        const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        QRect area = r.adjusted(Margin, 0, -Margin, -1);
        if (align & Qt::AlignRight) {
            const QFontMetrics metrics(font);
            // A right-aligned text that does not fit is replaced by as many '#' as fit, at least
            // one. With 40 px of room and 8 px per '#' it shows "#####".
            if (metrics.horizontalAdvance(own) > area.width())
                own = QString(std::max(1, area.width() / std::max(1, metrics.horizontalAdvance(u'#'))), u'#');
        } else if (align & Qt::AlignLeft) {
            // Widening the area keeps drawText from eliding the text; the clip rect still limits
            // it to this cell.
            area.setRight(area.right() + 10000);
        }
        painter->drawText(area, int(align), own);
    } else if (owner >= 0) {
        const QModelIndex from = index.sibling(row, owner);
        painter->setFont(fontOf(from));
        // The owner's text is drawn from the owner's own left edge in viewport coordinates, so the
        // slices painted by the covered cells line up into one text.
        const QRect area(m_view->columnViewportPosition(owner) + Margin, r.top(), 10000, r.height() - 1);
        painter->drawText(area, int(Qt::AlignLeft | Qt::AlignBottom), from.data(Qt::DisplayRole).toString());
    }

    painter->setPen(GridColor);
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    // The right grid line is left out wherever the text runs on into the next column. It is drawn
    // at the last column the text covers.
    if (covered <= col)
        painter->drawLine(r.topRight(), r.bottomRight());

    if (option.state & QStyle::State_HasFocus) {
        QPen pen(CurrentFrame, 2);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(QRectF(r).adjusted(1, 1, -1, -1));
    }
}

QWidget *SheetDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("CellEditor"));
    editor->setFrame(false);
    editor->setFont(fontOf(index));
    return editor;
}

void SheetDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    // The pending text is used once and then cleared, so later editors show the cell's own edit
    // text again.
    if (!m_pending.isNull()) {
        line->setText(m_pending);
        m_pending = QString();
        return;
    }
    line->setText(index.data(Qt::EditRole).toString());
}

void SheetDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    const QString typed = line->text();
    if (model->setData(index, typed, Qt::EditRole))
        return;
    // A refusal with an empty message emits nothing. The const_cast is needed because emitting is
    // a non-const call inside a const method.
    if (auto *sheet = qobject_cast<SheetModel *>(model); sheet && !sheet->lastRefusal().message.isEmpty())
        Q_EMIT const_cast<SheetDelegate *>(this)->refused(index, typed, sheet->lastRefusal().message);
}

} // namespace tarvo::planning
