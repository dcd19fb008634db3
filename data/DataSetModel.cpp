/*
 * Presents a record list as a Qt table model whose rows and current row are the list's own. The
 * constructor relays the list's reset, insert, remove and change signals as Qt's begin/end calls
 * and dataChanged. Between each begin and end it raises m_changingRows, so the views' own index
 * moves during the change are not sent back as row moves. Columns are the list's fields in order,
 * or the names given to setFields, each resolved to a field index once. Edits go only through a
 * DataSet: setData, insertRows and removeRows run inside attempt, which turns a thrown error into
 * failed() and a false result.
 */
#include "data/DataSetModel.h"

#include "data/DataError.h"
#include "data/ErrorMessage.h"
#include "data/DataSet.h"
#include "data/Money.h"
#include "data/StoreValue.h"

#include <exception>

namespace tarvo {

// m_edits is null when the list is not a DataSet; every editing override then returns false, and
// flags never marks a cell editable.
DataSetModel::DataSetModel(RecordList *dataSet, QObject *parent)
    : CurrentRowModel(parent)
    , m_dataSet(dataSet)
    , m_edits(qobject_cast<DataSet *>(dataSet))
{
    // While the rows change, views move their current index by themselves;
    // those moves are not passed back to the data set (see setCurrentRow).
    connect(dataSet, &RecordList::aboutToReset, this, [this] {
        m_changingRows = true;
        // Cached field indexes are dropped here, since a reset may bring other fields.
        m_fieldOf.clear();
        beginResetModel();
    });
    connect(dataSet, &RecordList::reset, this, [this] {
        m_fieldOf.clear();
        m_toldUnformatted.clear();
        endResetModel();
        m_changingRows = false;
    });
    // Renewed rows are redrawn in full without a reset, and the record of fields already told as
    // unformatted starts over, so a new failure is told again.
    connect(dataSet, &RecordList::rowsRenewed, this, [this] {
        m_toldUnformatted.clear();
        if (rowCount() > 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    });
    connect(dataSet, &RecordList::aboutToInsertRow, this, [this](int r) {
        m_changingRows = true;
        beginInsertRows({}, r, r);
    });
    connect(dataSet, &RecordList::rowInserted, this, [this](int) {
        endInsertRows();
        m_changingRows = false;
    });
    connect(dataSet, &RecordList::aboutToRemoveRow, this, [this](int r) {
        m_changingRows = true;
        beginRemoveRows({}, r, r);
    });
    connect(dataSet, &RecordList::rowRemoved, this, [this](int) {
        endRemoveRows();
        m_changingRows = false;
    });
    connect(dataSet, &RecordList::rowChanged, this, [this](int r) {
        if (r >= 0 && columnCount() > 0)
            Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    });
    // Row moves and state changes of the list pass straight through as the model's own signals.
    connect(dataSet, &RecordList::currentRowChanged, this, &CurrentRowModel::currentRowChanged);
    connect(dataSet, &RecordList::stateChanged, this, &CurrentRowModel::rowStateChanged);
    // A page that could not be read while a view drew it: told in the error box.
    connect(dataSet, &RecordList::readFailed, this, &CurrentRowModel::failed);
}

void DataSetModel::setFields(const QStringList &fields)
{
    beginResetModel();
    m_fields = fields;
    m_fieldOf.clear();
    m_titles.clear();
    endResetModel();
}

// With no setFields list, column c is the list's c-th field; with one, a column beyond it gives an
// empty name.
QString DataSetModel::fieldName(int column) const
{
    if (!m_fields.isEmpty())
        return m_fields.value(column);
    return column >= 0 && column < m_dataSet->fieldCount() ? m_dataSet->fieldName(column) : QString();
}

int DataSetModel::columnOf(const QString &field) const
{
    for (int c = 0; c < columnCount(); ++c) {
        if (fieldName(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

const FieldDef *DataSetModel::fieldDefAt(int column) const
{
    const int f = fieldIndexOf(column);
    return f < 0 ? nullptr : &m_dataSet->fieldDef(f);
}

void DataSetModel::setEditable(bool editable)
{
    m_editable = editable;
}

void DataSetModel::setCellText(CellText cellText)
{
    beginResetModel();
    m_cellText = std::move(cellText);
    endResetModel();
}

int DataSetModel::fieldIndexOf(int column) const
{
    // Each column's field is looked up by name once while the data set's
    // fields stay (they change only when it is read anew): views ask for
    // every cell and role.
    if (column < 0)
        return -1;
    // The cache grows on demand, and new slots stay Unknown until that column is first asked for.
    if (column >= m_fieldOf.size())
        m_fieldOf.resize(column + 1, Unknown);
    int &f = m_fieldOf[column];
    if (f == Unknown)
        f = m_dataSet->fieldIndex(fieldName(column));
    return f;
}

bool DataSetModel::isRowLoaded(int row) const
{
    return m_dataSet->isRowLoaded(row);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dataSet->rowCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_fields.isEmpty() ? m_dataSet->fieldCount() : int(m_fields.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const int f = fieldIndexOf(index.column());
    if (f < 0)
        return QVariant();
    const FieldDef &def = m_dataSet->fieldDef(f);
    switch (role) {
    case Qt::DisplayRole:
        // A cell text function, when set, overrides the text of the cells it answers; returning
        // nullopt falls back to the field's own text.
        if (m_cellText) {
            if (std::optional<QString> text = m_cellText(index.row(), index.column()))
                return *text;
        }
        return displayText(index.row(), f);
    // Editors get the raw typed value, not the formatted text.
    case Qt::EditRole:
    case ValueRole:
        return m_dataSet->valueAt(index.row(), f);
    case Qt::CheckStateRole:
        if (def.type == FieldType::Boolean)
            return m_dataSet->valueAt(index.row(), f).toBool() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case FieldTypeRole:
        return int(def.type);
    case LookupKeyRole:
        // For a looked-up column this is the key field's value in the same row, which setData with
        // LookupKeyRole writes back.
        if (def.kind == FieldKind::Lookup)
            return m_dataSet->valueAt(index.row(), m_dataSet->fieldIndex(def.keyField));
        return QVariant();
    default:
        return QVariant();
    }
}

QString DataSetModel::displayText(int row, int field) const
{
    // Asked for by a view while it draws: nothing may be thrown and no box
    // may open. A value its format cannot show (a figure beyond the money
    // range in a money format) shows unformatted; the failure is told once
    // per field and reading, after the drawing.
    try {
        return m_dataSet->displayTextAt(row, field);
    } catch (...) {
        if (!m_toldUnformatted.contains(field)) {
            m_toldUnformatted.insert(field);
            // The signal is queued, so failed() reaches its receivers after the view's painting
            // returns; the cast only lets this const method emit it.
            auto *self = const_cast<DataSetModel *>(this);
            const QString message = currentErrorMessage();
            QMetaObject::invokeMethod(self, [self, message] { Q_EMIT self->failed(message); },
                                      Qt::QueuedConnection);
        }
    }
    // The fallback is the value in the default form of its type; if even that throws, QVariant's
    // own text is used.
    const QVariant value = m_dataSet->valueAt(row, field);
    try {
        return storevalue::displayText(value, m_dataSet->fieldDef(field).type, QString());
    } catch (...) {
        return value.toString();
    }
}

void DataSetModel::renewBeforeMove()
{
    attempt([this] { m_dataSet->renew(); });
}

// Only DataError and std::exception are caught; anything else thrown by the operation still
// reaches the caller.
bool DataSetModel::attempt(const std::function<void()> &operation)
{
    try {
        operation();
        return true;
    } catch (const DataError &e) {
        Q_EMIT failed(e.message());
    } catch (const std::exception &e) {
        Q_EMIT failed(QString::fromUtf8(e.what()));
    }
    return false;
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_edits || !index.isValid() || (role != Qt::EditRole && role != ValueRole && role != LookupKeyRole))
        return false;
    const int f = fieldIndexOf(index.column());
    if (f < 0)
        return false;
    return attempt([&] {
        // Editing a cell in another row first moves the current row there; a refused post of a
        // pending change stops the edit and is reported by attempt.
        if (m_dataSet->row() != index.row())
            setCurrentRow(index.row());
        const FieldDef def = m_dataSet->fieldDef(f);
        // A looked-up column is set through its key: the chosen row's key.
        const bool byKey = role == LookupKeyRole && def.kind == FieldKind::Lookup;
        const QString target = byKey ? def.keyField : def.name;
        const int targetIndex = m_dataSet->fieldIndex(target);
        const QVariant current = m_dataSet->value(target);
        // For example, typing 12 into an integer field that holds 12 compares equal in stored
        // form, so the row stays in Browse and is not marked modified. Only Data targets are
        // compared; other kinds always go through edit() and setValue.
        if (targetIndex >= 0 && m_dataSet->fieldDef(targetIndex).kind == FieldKind::Data
            && storevalue::toStore(current)
                   == storevalue::toStore(value, m_dataSet->fieldDef(targetIndex).type))
            return;   // nothing changes: the record is not put into editing
        // On an empty data set, edit() starts a new row instead.
        if (!m_dataSet->isEditing())
            m_edits->edit();
        m_dataSet->setValue(target, value);
    });
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!index.isValid())
        return fl;
    const int f = fieldIndexOf(index.column());
    // A cell is editable only with setEditable(true), a DataSet that has an update table, and a
    // field that is neither read only nor calculated; looked-up columns stay editable through
    // their key.
    if (m_editable && m_edits && m_edits->isUpdatable() && f >= 0) {
        const FieldDef &d = m_dataSet->fieldDef(f);
        if (!d.readOnly && d.kind != FieldKind::Calculated)
            fl |= Qt::ItemIsEditable;
    }
    return fl;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Horizontal) {
        const auto title = m_titles.constFind(section);
        return title != m_titles.constEnd() ? *title : fieldName(section);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool DataSetModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // Only single-row inserts are accepted, at any position from 0 to rowCount inclusive, matching
    // DataSet's one-row insert and append.
    if (!m_edits || parent.isValid() || count != 1 || row < 0 || row > rowCount())
        return false;
    return attempt([&] {
        // At row == rowCount the new row is appended; otherwise the current row moves to `row` and
        // insert() places the new row in front of it.
        if (row == rowCount()) {
            m_edits->append();
        } else {
            setCurrentRow(row);
            m_edits->insert();
        }
    });
}

bool DataSetModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // remove() acts on the current row, so the model moves there first; on a row being inserted,
    // remove() only cancels it.
    if (!m_edits || parent.isValid() || count != 1 || row < 0 || row >= rowCount())
        return false;
    return attempt([&] {
        if (m_dataSet->row() != row)
            setCurrentRow(row);
        m_edits->remove();
    });
}

bool DataSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole)
        || section < 0 || section >= columnCount())
        return false;
    m_titles.insert(section, value.toString());
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

int DataSetModel::currentRow() const
{
    return m_dataSet->row();
}

void DataSetModel::setCurrentRow(int row)
{
    if (m_changingRows)
        return;   // a view following a change of the rows, not a move asked for
    const int from = m_dataSet->row();
    if (row != from && isNewRowUntouched()) {
        // Nothing was entered into the new record: it goes instead of being
        // posted empty, and the rows after it move up by one.
        m_edits->cancel();
        // For example, with an untouched new row at 3 and a move to 5, cancel removes row 3 and
        // the former row 5 becomes 4, so the move goes to 4. A move upward keeps its number.
        if (row > from)
            --row;
    }
    m_dataSet->setRow(row);
}

CurrentRowModel::RowState DataSetModel::rowState() const
{
    switch (m_dataSet->state()) {
    case DataSet::State::Edit:
        return RowState::Edit;
    case DataSet::State::Insert:
        return RowState::Insert;
    default:
        return RowState::Browse;
    }
}

bool DataSetModel::isNewRowUntouched() const
{
    // Untouched means the row is being inserted and the modified flag that newRow cleared is still
    // clear.
    return m_dataSet->state() == DataSet::State::Insert && !m_dataSet->isModified();
}

bool DataSetModel::dropUntouchedNewRow()
{
    if (!isNewRowUntouched())
        return false;
    m_edits->cancel();
    return true;
}

} // namespace tarvo
