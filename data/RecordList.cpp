// The list of records: connection, master link, field definitions,
// navigation and the values of the current row. Reading lives in
// RecordListRead and RecordListRecord, lookups in RecordListLookup, the
// order in RecordListOrder, keyed pages in KeyedPages.

#include "data/RecordList.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/KeyedPages.h"
#include "data/StoreValue.h"

namespace tarvo {

using dataset::sameName;

RecordList::RecordList(const QString &objectName, QObject *parent)
    : QObject(parent)
{
    // The object name is the list's name in every error message it throws.
    setObjectName(objectName);
}

RecordList::~RecordList()
{
    // Leaves the master's detail list and clears each detail's master pointer, so no list keeps a
    // pointer to this one once it is gone.
    setMaster(nullptr);
    for (RecordList *d : std::as_const(m_details))
        d->m_master = nullptr;
}

void RecordList::setConnection(Connection *connection)
{
    m_connection = connection;
}

Connection *RecordList::connection() const
{
    return m_connection ? m_connection : Connection::defaultConnection();
}

void RecordList::setMaster(RecordList *master)
{
    // Removing before appending keeps a list in at most one detail list, and setting the same
    // master twice does not add it twice.
    if (m_master)
        m_master->m_details.removeAll(this);
    m_master = master;
    if (m_master)
        m_master->m_details.append(this);
}

void RecordList::addFieldDef(const FieldDef &def)
{
    m_defs.append(def);
}

void RecordList::setFieldDefs(const QList<FieldDef> &defs)
{
    m_defs = defs;
}

void RecordList::setCalcFieldsHandler(std::function<void(RecordList &)> handler)
{
    m_calcHandler = std::move(handler);
}

int RecordList::fieldIndex(const QString &name) const
{
    // The lookup key is the case-folded name, so "id_good" and "ID_GOOD" find the same index.
    return m_fieldIndexes.value(name.toCaseFolded(), -1);
}

void RecordList::setKeyedPages(std::shared_ptr<const KeyReader> keys)
{
    // Replaces any earlier keyed pages; isKeyed() is true from here on.
    m_pages = std::make_unique<KeyedPages>(*this, std::move(keys));
}

void RecordList::setBackgroundKeysFrom(int records, int afterMs)
{
    if (m_pages)
        m_pages->setBackgroundFrom(records, afterMs);
}

void RecordList::setPageHandler(std::function<void(const QList<qint64> &keys)> handler)
{
    m_pageHandler = std::move(handler);
}

// ---------------------------------------------------------------- navigation

void RecordList::requireActive() const
{
    if (!isActive())
        throw DataError(QStringLiteral("Данные не прочитаны из базы данных: команда не выполнена. "
                                       "Откройте окно снова, когда база данных станет доступна. "
                                       "(набор данных «%1» закрыт)")
                            .arg(objectName()));
}

void RecordList::requireRow() const
{
    requireActive();
    if (m_row < 0)
        throw DataError(QStringLiteral("Набор данных «%1» пуст.").arg(objectName()));
}

void RecordList::moveTo(int row, bool force)
{
    requireActive();
    // A row out of range is ignored without an error.
    if (row < 0 || row >= m_rows.size())
        return;
    if (row == m_row && !force)
        return;
    // A pending edit is written while the old row is still current.
    if (isEditing())
        finishEdit();
    // The current row is always read: its values are what a move reports.
    if (!m_rows.isLoaded(row))
        m_pages->readPage(row);
    for (RecordList *d : std::as_const(m_details))
        d->masterBeforeMove();
    m_row = row;
    m_bof = m_eof = false;
    Q_EMIT currentRowChanged(m_row);
    Q_EMIT afterScroll();
    rereadDetails();
}

void RecordList::setRow(int row)
{
    moveTo(row);
    // Clears the flags even when moveTo returned early, for a row out of range or the current one.
    m_bof = m_eof = false;
}

void RecordList::first()
{
    requireActive();
    moveTo(0);
    m_bof = true;
    // On an empty list moveTo(0) does nothing and both flags end true; with 3 rows the cursor is
    // on row 0 with bof true and eof false.
    m_eof = m_rows.isEmpty();
}

void RecordList::last()
{
    requireActive();
    moveTo(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

void RecordList::next()
{
    requireActive();
    if (m_row + 1 < m_rows.size()) {
        moveTo(m_row + 1);
        m_bof = m_eof = false;
    } else {
        // At the last row the cursor stays, but a pending edit is still written, as a move would.
        if (isEditing())
            finishEdit();
        m_eof = true;
    }
}

void RecordList::prior()
{
    requireActive();
    if (m_row > 0) {
        moveTo(m_row - 1);
        m_bof = m_eof = false;
    } else {
        if (isEditing())
            finishEdit();
        m_bof = true;
    }
}

RecordList::Bookmark RecordList::bookmark() const
{
    Bookmark b;
    b.row = m_row;
    // The key is stored only when a key field is set and a row is current; otherwise the bookmark
    // holds the row number alone.
    const int key = m_keyField.isEmpty() ? -1 : fieldIndex(m_keyField);
    if (key >= 0 && m_row >= 0)
        b.key = valueAt(m_row, key);
    return b;
}

void RecordList::gotoBookmark(const Bookmark &bookmark)
{
    requireActive();
    if (m_rows.isEmpty())
        return;
    const int key = m_keyField.isEmpty() ? -1 : fieldIndex(m_keyField);
    if (key >= 0 && bookmark.key.isValid()) {
        const int r = findRowInColumn(key, bookmark.key);
        if (r >= 0) {
            setRow(r);
            return;
        }
    }
    // Reached when there is no key, the key is gone, or no key field is set.
    gotoRowNumber(bookmark.row);
}

void RecordList::gotoRowNumber(int row)
{
    requireActive();
    if (m_rows.isEmpty())
        return;
    if (row >= 0 && row < m_rows.size())
        setRow(row);
    else
        first();
}

bool RecordList::locate(const QString &field, const QVariant &value)
{
    requireActive();
    const int r = findRow(field, value);
    if (r < 0)
        return false;
    setRow(r);
    return true;
}

int RecordList::findRow(const QString &field, const QVariant &value) const
{
    const int idx = requireField(field);
    // The value takes the field's type first, so a text "42" finds an integer 42.
    return findRowInColumn(idx, storevalue::convert(value, m_fields[idx].type));
}

int RecordList::findRowInColumn(int column, const QVariant &value) const
{
    // A key among those listed is found without the rest (a refresh going
    // back to the current record); any other search needs every key listed,
    // and by another column than the key, every row read.
    if (m_rows.isKeyed() && !m_rows.hasAllKeys()) {
        bool isNumber = false;
        const qint64 key = value.toLongLong(&isNumber);
        if (column == m_rows.keyColumn() && isNumber) {
            const int r = m_rows.knownRowOf(key);
            if (r >= 0)
                return r;
        }
        // A key not yet listed, or a search by another column, first lists every key.
        m_pages->readAllKeys();
    }
    if (m_rows.isKeyed() && column != m_rows.keyColumn()) {
        // A search by another column than the key needs every row.
        for (int r = 0; r < m_rows.size(); ++r) {
            // Reading a page loads more rows than r, and the isLoaded check skips those.
            if (!m_rows.isLoaded(r))
                m_pages->readPage(r);
        }
    }
    return m_rows.find(column, value);
}

// ---------------------------------------------------------------- values

int RecordList::requireField(const QString &name) const
{
    const int idx = fieldIndex(name);
    // A closed data set has no fields to find: say that it is closed.
    if (idx < 0 && !isActive())
        requireActive();
    if (idx < 0)
        throw DataError(QStringLiteral("Поле «%1» не найдено в наборе данных «%2».")
                            .arg(name, objectName()));
    return idx;
}

int RecordList::currentIndexForValues() const
{
    // While the calculated-fields handler runs, values refer to the row being calculated, not the
    // cursor's row.
    return m_inCalc ? m_calcRow : m_row;
}

QVariant RecordList::value(const QString &field) const
{
    return valueOf(requireField(field));
}

QVariant RecordList::valueOf(int field) const
{
    const int r = currentIndexForValues();
    // Out of range, no current row, or a page that could not be read: all give null.
    if (r < 0 || r >= m_rows.size() || field < 0 || field >= m_fields.size() || !ensureRow(r))
        return QVariant();
    return m_rows.row(r).at(field);
}

bool RecordList::isNull(const QString &field) const
{
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

int RecordList::asInteger(const QString &field) const
{
    const QVariant v = value(field);
    return v.isValid() ? storevalue::convert(v, FieldType::Integer).toInt() : 0;
}

QString RecordList::asString(const QString &field) const
{
    const QVariant v = value(field);
    return v.isValid() ? storevalue::convert(v, FieldType::Text).toString() : QString();
}

Money RecordList::asMoney(const QString &field) const
{
    const QVariant v = value(field);
    return v.isValid() ? storevalue::convert(v, FieldType::Currency).value<Money>() : Money();
}

bool RecordList::asBoolean(const QString &field) const
{
    const QVariant v = value(field);
    // No conversion: the stored value's own truth is taken.
    return v.isValid() && v.toBool();
}

std::optional<DateTime> RecordList::asDateTime(const QString &field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return storevalue::convert(v, FieldType::DateTime).value<DateTime>();
}

double RecordList::asFloat(const QString &field) const
{
    const QVariant v = value(field);
    return v.isValid() ? storevalue::convert(v, FieldType::Float).toDouble() : 0.0;
}

QString RecordList::displayText(const QString &field) const
{
    const int idx = requireField(field);
    const FieldDef &def = m_fields[idx];
    return storevalue::displayText(value(field), def.type, def.displayFormat);
}

QVariant RecordList::valueAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return QVariant();
    // The key of a keyed row is known before its page is read.
    if (!m_rows.isLoaded(row) && column == m_rows.keyColumn() && m_rows.hasKeyAt(row))
        return storevalue::convert(m_rows.keyAt(row), m_fields[column].type);
    if (!ensureRow(row))
        return QVariant();
    return m_rows.row(row).at(column);
}

QString RecordList::displayTextAt(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_fields.size())
        return QString();
    const FieldDef &def = m_fields[column];
    return storevalue::displayText(valueAt(row, column), def.type, def.displayFormat);
}

bool RecordList::ensureRow(int row) const
{
    // Short-circuit: a page is read only for a row not yet loaded.
    return m_rows.isLoaded(row) || m_pages->ensureRow(row);
}

void RecordList::listAllKeys() const
{
    if (m_pages)
        m_pages->readAllKeys();
}

void RecordList::setValue(const QString &field, const QVariant &value)
{
    setValueOf(requireField(field), value);
}

void RecordList::setValueOf(int idx, const QVariant &value)
{
    if (idx < 0 || idx >= m_fields.size())
        throw DataError(QStringLiteral("Поле № %1 не найдено в наборе данных «%2».").arg(idx).arg(objectName()));
    const FieldDef &def = m_fields[idx];
    const int r = currentIndexForValues();
    if (r < 0 || r >= m_rows.size() || !ensureRow(r))
        throw DataError(QStringLiteral("Набор данных «%1» пуст.").arg(objectName()));

    // A calculated field is written in any state and does not set isModified.
    if (def.kind == FieldKind::Calculated) {
        // Only this column's search index goes stale.
        m_rows.setField(r, idx, storevalue::convert(value, def.type));
        // Inside the handler the caller signals once for the whole row.
        if (!m_inCalc)
            Q_EMIT rowChanged(r);
        return;
    }
    // Calculation may set only calculated fields.
    if (m_inCalc)
        throw DataError(QStringLiteral("Поле «%1» нельзя изменить при расчете.").arg(def.name));
    if (!isEditing())
        throw DataError(QStringLiteral("Набор данных «%1» не находится в режиме редактирования.")
                            .arg(objectName()));
    if (def.readOnly)
        throw DataError(QStringLiteral("Поле «%1» доступно только для чтения.").arg(def.name));

    if (def.kind == FieldKind::Lookup) {
        // Choosing a looked-up value sets the key field to the matching key.
        const int key = requireField(def.keyField);
        // The looked-up field has no value of its own: the key field gets the key that
        // lookupKeyFor finds for the chosen value.
        m_rows.setField(r, key, lookupKeyFor(def, value, m_fields[key].type));
    } else {
        m_rows.setField(r, idx, storevalue::convert(value, def.type));
    }
    m_modified = true;
    // Calculated fields are recomputed before rowChanged, so views see consistent values.
    recalc(r);
    Q_EMIT rowChanged(r);
}
} // namespace tarvo
