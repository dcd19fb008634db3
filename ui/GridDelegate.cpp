/*
 * Paints and edits the cells of a DataGrid. prepare fills a style option from the model, applies
 * the grid column's bold font, background and alignment, trims line breaks, and returns the text
 * while clearing it from the option. paint draws that text through fitted, which joins the lines
 * and elides the text, or masks it in figure columns, when it does not fit. shownText, wholeWidth,
 * sizeHint and cutText repeat the same steps, and helpEvent shows the full text of a cut cell as a
 * tooltip. createEditor chooses the editor from the model's field definition.
 */
#include "ui/GridDelegate.h"

#include "data/CurrentRowModel.h"
#include "data/DataSetModel.h"
#include "data/FieldDef.h"
#include "ui/DataGrid.h"
#include "ui/IntegerEdit.h"
#include "ui/LookupComboBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>
#include <optional>

namespace tarvo::ui {

// The delegate is created with the grid as its parent, so the grid owns it.
GridDelegate::GridDelegate(DataGrid *grid)
    : QStyledItemDelegate(grid)
    , m_grid(grid)
{
}

const GridColumn *GridDelegate::columnOf(const QModelIndex &index) const
{
    // A model column maps to a grid column through gridColumnOf; a negative or out-of-range result
    // yields null, and callers then keep the style's defaults.
    const int column = m_grid->gridColumnOf(index.column());
    if (column < 0 || column >= m_grid->columns().size())
        return nullptr;
    return &m_grid->columns().at(column);
}

QString GridDelegate::singleLine(const QString &text)
{
    QString line = text;
    // Trailing breaks are dropped first so that they do not become trailing spaces: "a\r\nb\r\n"
    // becomes "a\r\nb" and then "a b".
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // CR LF is replaced before the lone CR and LF, so that one break becomes one space, not two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QChar::LineSeparator, QLatin1Char(' '));
    return line;
}

QString GridDelegate::prepare(QStyleOptionViewItem &opt, const QModelIndex &index) const
{
    // initStyleOption fills the text, font, state and features from the model's roles before the
    // column's own settings override them.
    initStyleOption(&opt, index);
    if (const GridColumn *column = columnOf(index)) {
        if (column->bold) {
            opt.font.setBold(true);
            // The metrics are rebuilt because they were measured with the regular font, and
            // sizeHint reads them.
            opt.fontMetrics = QFontMetrics(opt.font);
        }
        if (column->background.isValid())
            opt.backgroundBrush = column->background;
        Qt::Alignment alignment = column->alignment;
        // A column that gives only a horizontal alignment is centred vertically.
        if (!(alignment & Qt::AlignVertical_Mask))
            alignment |= Qt::AlignVCenter;
        opt.displayAlignment = alignment;
    } else if (!(opt.displayAlignment & Qt::AlignVertical_Mask)) {
        opt.displayAlignment |= Qt::AlignVCenter;
    }
    // The style option writes a line break as a line separator: a stored CR LF
    // arrives as CR + separator, which is one break of the whole text.
    QString text = opt.text;
    // Example: a stored "a\r\nb" arrives as "a\r", a separator and "b", and becomes "a", a
    // separator and "b".
    text.replace(QStringLiteral("\r") + QChar(QChar::LineSeparator), QChar(QChar::LineSeparator));
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))
           || text.endsWith(QChar(QChar::LineSeparator)))
        text.chop(1);
    // Check indicators only where the column asks for one; no icons.
    opt.features &= ~(QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration);
    // With no text in the option, the style's drawControl paints only the background, the
    // selection and the focus frame; paint draws the returned text itself.
    opt.text.clear();
    return text;
}

QRect GridDelegate::textRect(const QStyleOptionViewItem &opt) const
{
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    // Example: with a focus-frame margin of 2, the text keeps 3 pixels free on each side of the
    // cell.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, opt.widget) + 1;
    return opt.rect.adjusted(margin, 0, -margin, 0);
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    const QString text = prepare(opt, index);
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    // Background, selection and focus frame come from the style; text and
    // check box are ours. A plain cell (neither selected, current nor of an
    // alternate row) is only its background: filled here, as the style
    // would, without the style's round trip for each of the many cells.
    const bool plain = !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver))
                       && !(opt.features & QStyleOptionViewItem::Alternate);
    if (!plain)
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    else if (opt.backgroundBrush.style() != Qt::NoBrush)
        painter->fillRect(opt.rect, opt.backgroundBrush);

    const GridColumn *column = columnOf(index);
    painter->save();
    if (column && column->checkBox) {
        // CheckStateRole wins; without it, ValueRole and then DisplayRole are read, and only a
        // bool value gives a box, so any other value leaves the cell blank.
        QVariant value = index.data(Qt::CheckStateRole);
        std::optional<Qt::CheckState> state;
        if (value.isValid()) {
            state = static_cast<Qt::CheckState>(value.toInt());
        } else {
            value = index.data(ValueRole);
            if (!value.isValid())
                value = index.data(Qt::DisplayRole);
            if (value.typeId() == QMetaType::Bool)
                state = value.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        if (state) {
            QStyleOptionViewItem check = opt;
            const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, opt.widget);
            const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, opt.widget);
            // The indicator is centred in the cell: a 13 x 13 indicator in a cell centred at (50,
            // 10) starts at (44, 4).
            check.rect = QRect(opt.rect.center().x() - w / 2, opt.rect.center().y() - h / 2, w, h);
            // The old state bits are cleared so that exactly one of On, Off or NoChange remains; a
            // partly checked value maps to NoChange.
            check.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
            check.state |= *state == Qt::Checked   ? QStyle::State_On
                           : *state == Qt::Unchecked ? QStyle::State_Off
                                                     : QStyle::State_NoChange;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
        }
    } else if (!text.isEmpty()) {
        const QRect r = textRect(opt);
        const QString shown = fitted(opt, index, text, r.width());
        // Disabled cells use the disabled colour group, and selected cells use the highlighted
        // text colour.
        const QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Active
                                                                                : QPalette::Disabled;
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(opt.font);
        // The text laid out once and placed in the cell after its alignment.
        const QStaticText &laid = m_texts.laidOut(opt.font, shown);
        const QSizeF size = laid.size();
        qreal x = r.left();
        // Example: with a text area 100 wide and a text 40 wide, right alignment starts the text
        // at left + 60 and centring starts it at left + 30.
        if (opt.displayAlignment & Qt::AlignRight)
            x = r.left() + r.width() - size.width();
        else if (opt.displayAlignment & Qt::AlignHCenter)
            x = r.left() + (r.width() - size.width()) / 2;
        const qreal y = r.top() + (r.height() - size.height()) / 2;
        // Text still wider than the cell, such as "###" in a very narrow column, starts at the
        // left edge and is clipped to the cell.
        if (size.width() > r.width()) {
            painter->setClipRect(r, Qt::IntersectClip);
            x = r.left();
        }
        painter->drawStaticText(QPointF(x, y), laid);
    }
    // Restoring the painter undoes the pen, font and clip for the next cell.
    painter->restore();
}

// The width a text takes, its exact advance rounded up, so that a text
// measured to fit is never cut by a fraction of a pixel.
int GridDelegate::textWidth(const QStyleOptionViewItem &opt, const QString &line) const
{
    return m_texts.width(opt.font, line);
}

QString GridDelegate::fitted(const QStyleOptionViewItem &opt, const QModelIndex &index, const QString &text,
                             int width) const
{
    // Measuring the joined line means a multi-line value is never drawn on more than one line.
    const QString line = singleLine(text);
    if (textWidth(opt, line) <= width)
        return line;
    // A cut figure reads as another figure: it is not shown at all.
    if (m_grid->isFigureColumn(m_grid->gridColumnOf(index.column())))
        return QStringLiteral("###");
    // A negative width is clamped to 0 before the text is elided.
    return m_texts.elided(opt.font, line, std::max(0, width));
}

QString GridDelegate::shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridColumn *column = columnOf(index);
    // Check box cells show no text, so they give no shown text and no tooltip.
    if (column && column->checkBox)
        return {};
    QStyleOptionViewItem opt = option;
    const QString text = prepare(opt, index);
    if (text.isEmpty())
        return {};
    return fitted(opt, index, text, textRect(opt).width());
}

int GridDelegate::wholeWidth(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    const QString text = prepare(opt, index);
    // The margins are the part of the cell outside the text area (6 with a focus-frame margin of
    // 2), added to the full text width.
    const int margins = opt.rect.width() - textRect(opt).width();
    return textWidth(opt, singleLine(text)) + std::max(0, margins);
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    const QString text = prepare(opt, index);
    const QRect r = textRect(opt);
    const int margins = opt.rect.width() - r.width();
    // The hint uses the option's font metrics (bold when the column is bold), adds the margins and
    // 6 more pixels to the width, and 4 pixels to the line height.
    return QSize(opt.fontMetrics.horizontalAdvance(singleLine(text)) + std::max(0, margins) + 6,
                 opt.fontMetrics.height() + 4);
}

QString GridDelegate::cutText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const GridColumn *column = columnOf(index);
    if (column && column->checkBox)
        return {};
    QStyleOptionViewItem opt = option;
    const QString text = prepare(opt, index);
    if (text.isEmpty())
        return {};
    // The unjoined full text is returned only when the joined line is wider than the text area,
    // that is, when fitted has cut or replaced it.
    if (textWidth(opt, singleLine(text)) > textRect(opt).width())
        return text;
    return {};
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                             const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // An index outside any cell gives no text.
    const QString text = index.isValid() ? cutText(option, index) : QString();
    // An empty tip hides any tip left from the previous cell; returning true still keeps the base
    // class from showing the model's own tooltip.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // With the cell's rectangle given, the tip is hidden once the cursor leaves the cell.
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    }
    return true;
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const GridColumn *column = columnOf(index);
    // Read-only and check box columns get no editor, so their cells cannot be edited.
    if (column && (column->readOnly || column->checkBox))
        return nullptr;
    QWidget *editor = nullptr;
    const auto *rows = qobject_cast<const DataSetModel *>(index.model());
    // The field definition is read only when the model is a DataSetModel; other models get the
    // default editor.
    const FieldDef *def = rows ? rows->fieldDefAt(index.column()) : nullptr;
    if (def && def->kind == FieldKind::Lookup && def->lookupDataSet) {
        auto *choice = new LookupComboBox(def->lookupDataSet, def->lookupResultField, def->lookupKeyField,
                                          parent);
        // A choice takes effect at once, as the looked-up columns show.
        connect(choice, &QComboBox::activated, this, [this, choice] {
            Q_EMIT const_cast<GridDelegate *>(this)->commitData(choice);
        });
        editor = choice;
    } else if (def && def->kind == FieldKind::Data && def->type == FieldType::Integer) {
        editor = new IntegerEdit(parent);
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // m_editor keeps the editor created most recently.
    m_editor = editor;
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The combo box is set from the key in LookupKeyRole, not from the shown text; the integer
    // field gets the raw value from ValueRole.
    if (auto *choice = qobject_cast<LookupComboBox *>(editor))
        choice->setCurrentKey(index.data(LookupKeyRole));
    else if (auto *number = qobject_cast<IntegerEdit *>(editor))
        number->setValue(index.data(ValueRole));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *choice = qobject_cast<LookupComboBox *>(editor)) {
        // A combo box with no current entry (index -1) writes nothing, so the cell keeps its key.
        if (choice->currentIndex() >= 0)
            model->setData(index, choice->currentKey(), LookupKeyRole);
    } else if (auto *number = qobject_cast<IntegerEdit *>(editor)) {
        // The integer field's value is written through EditRole.
        model->setData(index, number->value(), Qt::EditRole);
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

// Because this returns false for every event, clicks and keys never change a cell's check state.
bool GridDelegate::editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &,
                               const QModelIndex &)
{
    // Check boxes in the grid are display only; nothing is toggled in place.
    return false;
}

} // namespace tarvo::ui
