/*
 * Serves one sheet of a WorkbookDocument to a Qt view. cellData reads each cell and its style from
 * the workbook on every request, and setData sends typed text to the document, which may refuse
 * it. Row and column counts are fixed when the model is built, and every document change marks the
 * whole table as changed. data and setData catch exceptions because both run inside the view's
 * painting or editing.
 */
#include "planning/ui/SheetModel.h"

#include "planning/engine/CellInput.h"
#include "planning/engine/NumberFormat.h"
#include "planning/ui/WorkbookDocument.h"
#include "data/ErrorMessage.h"
#include "ui/Guard.h"

#include <QLocale>

#include <algorithm>

namespace tarvo::planning {

SheetModel::SheetModel(WorkbookDocument *document, int sheet, QObject *parent)
    : QAbstractTableModel(parent), m_document(document), m_sheet(sheet)
{
    // Example: a used extent at row 300, column 3 gives 350 rows and 26 columns; a small sheet
    // gets the minimums.
    const CellPos used = document->book().usedExtent(sheet);
    m_rows = std::max(MinRows, used.row + 50);
    m_columns = std::max(MinColumns, used.col + 5);
    connect(document, &WorkbookDocument::changed, this, &SheetModel::documentChanged);
}

QFont SheetModel::cellFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Arial Cyr"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPointSize(10);
    return font;
}

int SheetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int SheetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant SheetModel::data(const QModelIndex &index, int role) const
{
    // Asked while painting: a failure shows an empty cell rather than a
    // message box in the middle of a paint.
    try {
        return cellData(index, role);
    } catch (...) {
        return QVariant();
    }
}

QVariant SheetModel::cellData(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const Workbook &book = m_document->book();
    const CellRef ref{m_sheet, index.row(), index.column()};
    const Cell *cell = book.cell(ref);
    switch (role) {
    case Qt::DisplayRole:
        return cell ? NumberFormat(book.style(ref).format).display(cell->value, QLocale()) : QString();
    case Qt::EditRole:
        return CellInput::editText(cell, book.style(ref), QLocale());
    // Empty cells count as left-aligned texts, which lets the delegate run a neighbour's text on
    // over them.
    case Qt::TextAlignmentRole: {
        if (cell && cell->value.isNumber())
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignBottom);
        if (cell && (cell->value.isError() || cell->value.isBoolean()))
            return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignBottom);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignBottom);
    }
    case Qt::FontRole: {
        QFont font = cellFont();
        font.setBold(book.style(ref).bold);
        return font;
    }
    case Qt::ToolTipRole:
        if (cell && cell->value.isError())
            return errorDescription(cell->value.error());
        // An error's description takes precedence over a formula's text in the tool tip.
        if (cell && cell->kind == Cell::Kind::Formula)
            return cell->text;
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Columns are named by columnName; rows are numbered from 1.
    if (role == Qt::DisplayRole)
        return orientation == Qt::Horizontal ? columnName(section) : QString::number(section + 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SheetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool SheetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Cleared first so that lastRefusal describes only this call.
    m_refusal = {};
    // Called from the view's commit of its editor: nothing may be thrown and
    // no box may open here. A failure leaves the cell as it was (the
    // document restores it) and is shown once the commit is over.
    try {
        // enter returns a refusal for input it cannot take and nothing when the cell was set.
        if (const auto refused = m_document->enter({m_sheet, index.row(), index.column()}, value.toString())) {
            m_refusal = *refused;
            return false;
        }
        return true;
    } catch (...) {
        ui::showErrorBoxLater(this, currentErrorMessage());
    }
    return false;
}

// The changed signal carries no range, so every shown cell is marked changed, even when the change
// was on another sheet.
void SheetModel::documentChanged()
{
    Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

} // namespace tarvo::planning
