// The data set reading the store: fields from the result columns, rows with
// their calculated and looked-up fields, open, close, refresh, master moves.

#include "data/DataSet.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/ErrorMessage.h"
#include "data/StoreValue.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace tarvo {

using dataset::declaredTypes;
using dataset::sameName;
using dataset::translate;
using dataset::Translated;

// ---------------------------------------------------------------- reading

void DataSet::buildFields(const QList<QByteArray> &names, const QList<QByteArray> &declTypes,
                          const QList<QMetaType> &storageTypes, QList<FieldDef> *out) const
{
    out->clear();
    for (int i = 0; i < names.size(); ++i) {
        const QString name = QString::fromUtf8(names[i]);
        FieldDef def;
        bool declared = false;
        for (const FieldDef &d : m_defs) {
            if (d.kind == FieldKind::Data && sameName(d.name, name)) {
                def = d;
                def.name = name;
                declared = true;
                break;
            }
        }
        if (!declared) {
            def.name = name;
            def.type = storevalue::typeFromDeclared(declTypes[i], storageTypes[i]);
        }
        out->append(def);
    }
    for (const FieldDef &d : m_defs) {
        if (d.kind == FieldKind::Data) {
            bool found = false;
            for (const QByteArray &n : names)
                found = found || sameName(QString::fromUtf8(n), d.name);
            if (!found)
                throw DataError(QStringLiteral("Поле «%1» не найдено в наборе данных «%2».")
                                    .arg(d.name, objectName()));
        } else {
            out->append(d);
        }
    }
}

RowSource::Statement DataSet::statement() const
{
    const Translated t = translate(sqlText());
    RowSource::Statement st{t.text, {}};
    for (const QString &name : t.names)
        st.params << paramValueFor(name);
    return st;
}

qsizetype DataSet::extraColumns() const
{
    // Room for the calculated and looked-up fields too, so that no row
    // grows again after it was read.
    qsizetype extra = 0;
    for (const FieldDef &def : m_defs)
        extra += def.kind == FieldKind::Data ? 0 : 1;
    return extra;
}

void DataSet::convertRows(QList<QVariantList> &rows, const QList<FieldDef> &fields)
{
    // In place: each row is read once and becomes the row kept, with room
    // for the calculated and looked-up fields.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QVariantList &row = rows[r];
        const qsizetype columns = row.size();
        for (qsizetype i = 0; i < columns; ++i) {
            try {
                row[i] = storevalue::fromStore(row[i], fields[i].type);
            } catch (const DataError &e) {
                // A value no field of the program can hold (written around
                // the store's rules): the row and the field are named.
                throw DataError(storevalue::badRowText(e.message(), r, fields[0].name, row[0], fields[i].name));
            }
        }
        row.resize(fields.size());
    }
}

void DataSet::readRows(QList<FieldDef> *fields, RowBuffer *rows)
{
    const RowSource source(connection());
    const RowSource::Statement st = statement();
    if (!m_keyed) {
        RowSource::Result f = source.all(st, extraColumns());
        buildFields(f.names, f.declTypes, f.storageTypes, fields);
        convertRows(f.rows, *fields);
        rows->setRows(std::move(f.rows));
        return;
    }
    // Keyed pages: the columns from a page of no keys, then the keys.
    const RowSource::Result columns = source.byKeys(st, m_keyField, {}, 0);
    buildFields(columns.names, columns.declTypes, columns.storageTypes, fields);
    int keyColumn = -1;
    for (int i = 0; i < fields->size(); ++i) {
        if (sameName(fields->at(i).name, m_keyField))
            keyColumn = i;
    }
    if (keyColumn < 0)
        throw DataError(QStringLiteral("У набора данных «%1» нет ключевого поля.").arg(objectName()));
    const KeyReader &reader = keyReader();
    const KeyReader::Query query{m_sql, st, m_keyField, m_sort};
    const qint64 count = reader.count(source, query);
    QList<qint64> keys = reader.keys(source, query, FirstKeys);
    // Fewer keys than asked for: the list is whole, whatever was counted.
    const qint64 rowCount = keys.size() < FirstKeys ? keys.size() : std::max<qint64>(count, keys.size());
    if (rowCount > std::numeric_limits<int>::max())
        throw DataError(QStringLiteral("Набор данных «%1» слишком велик.").arg(objectName()));
    rows->setKeys(std::move(keys), int(rowCount), keyColumn);
}

const KeyReader &DataSet::keyReader() const
{
    static const KeyReader asWritten;
    return m_keyReader ? *m_keyReader : asWritten;
}

void DataSet::readAllKeys()
{
    if (!m_rows.isKeyed() || m_rows.hasAllKeys())
        return;
    const RowSource source(connection());
    // Taken before the keys are read: a commit meanwhile is seen next time.
    const bool stale = source.changeStamp() != m_readStamp;
    m_rows.completeKeys(keyReader().keys(source, m_keyQuery, -1));
    if (!stale || m_renewQueued)
        return;
    // The rest of the keys comes from another state of the store than the
    // first ones: the list is complete in shape only until it is read anew,
    // which may not happen here (a view drawing asks for rows), so it
    // happens once control is back in the event loop.
    m_renewQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_renewQueued = false;
            try {
                renew();
            } catch (...) {
                Q_EMIT readFailed(currentErrorMessage());
            }
        },
        Qt::QueuedConnection);
}

QList<QVariantList> DataSet::readRecord(const QVariant &key)
{
    RowSource::Result f = RowSource(connection()).byKey(statement(), m_keyField, key, extraColumns());
    // The record keeps the fields the data set has: the same result columns
    // in the same order are required.
    int dataFields = 0;
    for (const FieldDef &def : std::as_const(m_fields))
        dataFields += def.kind == FieldKind::Data ? 1 : 0;
    bool same = f.names.size() == dataFields;
    for (int i = 0; same && i < f.names.size(); ++i)
        same = sameName(QString::fromUtf8(f.names[i]), m_fields[i].name);
    if (!same)
        throw DataError(QStringLiteral("Набор данных «%1» вернул другие поля; откройте его заново.")
                            .arg(objectName()));
    convertRows(f.rows, m_fields);
    return std::move(f.rows);
}

void DataSet::readPage(int row)
{
    // A page past the keys listed: the rest of the list first.
    if (std::min<int>(row - row % RowSource::PageSize + RowSource::PageSize, m_rows.size()) > m_rows.knownKeys())
        readAllKeys();
    const QList<int> page = m_rows.unreadPage(row, RowSource::PageSize);
    if (page.isEmpty())
        return;
    QList<qint64> keys;
    keys.reserve(page.size());
    QHash<qint64, int> rowOfKey;
    for (int r : page) {
        keys << m_rows.keyAt(r);
        rowOfKey.insert(m_rows.keyAt(r), r);
    }
    RowSource::Result f = RowSource(connection()).byKeys(statement(), m_keyField, keys, extraColumns());
    if (f.names.size() > m_fields.size())
        throw DataError(QStringLiteral("Набор данных «%1» вернул другие поля; откройте его заново.")
                            .arg(objectName()));
    convertRows(f.rows, m_fields);
    const int keyColumn = m_rows.keyColumn();
    QList<int> placed;
    for (QVariantList &values : f.rows) {
        const int r = rowOfKey.value(values.value(keyColumn).toLongLong(), -1);
        if (r < 0 || m_rows.isLoaded(r))
            continue;
        m_rows.place(r, std::move(values));
        placed << r;
    }
    // A record gone since the keys were read keeps its key and empty fields.
    for (int r : page) {
        if (!m_rows.isLoaded(r)) {
            QVariantList empty(m_fields.size());
            empty[keyColumn] = storevalue::convert(m_rows.keyAt(r), m_fields[keyColumn].type);
            m_rows.place(r, std::move(empty));
        }
    }
    if (m_pageHandler)
        m_pageHandler(keys);
    for (int r : page)
        recalc(r);
}

void DataSet::recalc(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == FieldKind::Lookup)
            m_rows.setField(rowIndex, i, lookupValue(m_fields[i], m_rows.row(rowIndex)));
    }
    if (!m_calcHandler || m_inCalc)
        return;
    const int savedCalcRow = m_calcRow;
    m_inCalc = true;
    m_calcRow = rowIndex;
    struct Restore {
        DataSet *ds; int row;
        ~Restore() { ds->m_inCalc = false; ds->m_calcRow = row; }
    } restore{this, savedCalcRow};
    m_calcHandler(*this);
}

// ---------------------------------------------------------------- life

void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

void DataSet::reload()
{
    QList<FieldDef> fields;
    RowBuffer rows;
    Connection::ChangeStamp stamp;
    try {
        stamp = RowSource(connection()).changeStamp();
        readRows(&fields, &rows);
    } catch (...) {
        // A failed re-read never leaves the rows of another master (or of the
        // former parameters) on show.
        closeAfterFailure(false);
        throw;
    }
    Q_EMIT aboutToReset();
    m_fields = std::move(fields);
    m_fieldIndexes.clear();
    // The first of fields named alike is the one found by name.
    for (int i = int(m_fields.size()) - 1; i >= 0; --i)
        m_fieldIndexes.insert(m_fields[i].name.toCaseFolded(), i);
    m_rows = std::move(rows);
    m_readStamp = stamp;
    if (m_rows.isKeyed()) {
        m_keyQuery = KeyReader::Query{m_sql, statement(), m_keyField, m_sort};
    }
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_modified = false;
    try {
        if (m_rows.isKeyed()) {
            // Keyed pages: the first page, where the cursor stands.
            if (m_row >= 0)
                readPage(m_row);
        } else {
            for (int i = 0; i < m_rows.size(); ++i)
                recalc(i);
        }
    } catch (...) {
        // A failing calculation leaves an empty list rather than half a one.
        closeAfterFailure(true);
        throw;
    }
}

void DataSet::clearRows()
{
    m_rows.clear();
    m_savedRow.clear();
    m_row = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_state = State::Inactive;
}

void DataSet::closeAfterFailure(bool resetBegun)
{
    const bool wasActive = isActive();
    if (!resetBegun)
        Q_EMIT aboutToReset();
    clearRows();
    Q_EMIT reset();
    if (wasActive) {
        Q_EMIT stateChanged();
        Q_EMIT currentRowChanged(-1);
        Q_EMIT afterClose();
    }
    // The details follow their master: with no row they read with empty
    // parameters. The first error is the one reported, not theirs.
    try {
        rereadDetails();
    } catch (...) {
    }
}

void DataSet::rereadDetails()
{
    // Every detail is re-read even when one of them fails; the first error
    // is thrown afterwards.
    std::exception_ptr first;
    for (DataSet *d : QList<DataSet *>(m_details)) {
        try {
            d->masterMoved();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void DataSet::open()
{
    if (isActive())
        return;
    reload();
    m_savedRow.clear();
    m_state = State::Browse;
    Q_EMIT reset();
    Q_EMIT stateChanged();
    Q_EMIT afterOpen();
    Q_EMIT currentRowChanged(m_row);
    if (!m_rows.isEmpty())
        Q_EMIT afterScroll();
    rereadDetails();
}

void DataSet::close()
{
    if (!isActive())
        return;
    Q_EMIT aboutToReset();
    clearRows();
    Q_EMIT reset();
    Q_EMIT stateChanged();
    Q_EMIT currentRowChanged(-1);
    Q_EMIT afterClose();
}

void DataSet::refresh()
{
    requireActive();
    if (isEditing())
        post();
    const Bookmark mark = bookmark();
    reload();
    // Back to the same record, without posting anything.
    if (!m_rows.isEmpty()) {
        const int key = m_keyField.isEmpty() ? -1 : fieldIndex(m_keyField);
        int target = key >= 0 && mark.key.isValid() ? findRowInColumn(key, mark.key) : -1;
        if (target < 0 && mark.row >= 0 && mark.row < m_rows.size())
            target = mark.row;
        m_row = target < 0 ? 0 : target;
        m_bof = m_eof = false;
    }
    Q_EMIT reset();
    Q_EMIT currentRowChanged(m_row);
    Q_EMIT afterRefresh();
    if (!m_rows.isEmpty())
        Q_EMIT afterScroll();
    rereadDetails();
}

bool DataSet::isStale() const
{
    return isActive() && RowSource(connection()).changeStamp() != m_readStamp;
}

bool DataSet::holdsEdit() const
{
    if (isEditing())
        return true;
    for (const DataSet *d : m_details) {
        if (d->holdsEdit())
            return true;
    }
    return false;
}

bool DataSet::renew()
{
    // A master is read no later than its details, so its stamp tells for
    // them too.
    if (!isActive() || holdsEdit() || !isStale())
        return false;
    QList<QPair<QPointer<DataSet>, Bookmark>> details;
    for (DataSet *d : std::as_const(m_details)) {
        if (d->isActive())
            details.append({d, d->bookmark()});
    }
    const QVariant key = bookmark().key;
    refresh();
    // The same master record: its details go back to their records.
    if (!key.isValid() || bookmark().key != key)
        return true;
    for (const auto &[detail, mark] : std::as_const(details)) {
        if (detail && detail->isActive() && mark.row >= 0)
            detail->gotoBookmark(mark);
    }
    return true;
}

void DataSet::masterBeforeMove()
{
    if (isEditing())
        post();
    for (DataSet *d : std::as_const(m_details))
        d->masterBeforeMove();
}

void DataSet::masterMoved()
{
    if (!isActive())
        return;
    if (isEditing())
        cancel();
    reload();
    Q_EMIT reset();
    Q_EMIT currentRowChanged(m_row);
    if (!m_rows.isEmpty())
        Q_EMIT afterScroll();
    rereadDetails();
}

// ---------------------------------------------------------------- keyed re-read

int DataSet::requireKeyIndex() const
{
    const int key = m_keyField.isEmpty() ? -1 : fieldIndex(m_keyField);
    if (key < 0)
        throw DataError(QStringLiteral("У набора данных «%1» нет ключевого поля.").arg(objectName()));
    return key;
}

bool DataSet::rereadRow(int rowIndex)
{
    const int key = requireKeyIndex();
    const QVariant keyValue = valueAt(rowIndex, key);
    if (!keyValue.isValid() || keyValue.isNull())
        return false;
    QList<QVariantList> found = readRecord(keyValue);
    if (found.isEmpty())
        return false;
    QVariantList row = m_rows.row(rowIndex);
    const QVariantList &fresh = found.first();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == FieldKind::Data)
            row[i] = fresh[i];
    }
    m_rows.place(rowIndex, std::move(row));
    recalc(rowIndex);
    return true;
}

int DataSet::refreshRecord(const QVariant &key)
{
    requireActive();
    const int keyIndex = requireKeyIndex();
    if (isEditing())
        post();
    QList<QVariantList> found = readRecord(key);
    // The current record (a line posted for it) is found without a search.
    int r = -1;
    if (m_row >= 0 && RowIndex::keyOf(valueAt(m_row, keyIndex))
                          == RowIndex::keyOf(storevalue::convert(key, m_fields[keyIndex].type)))
        r = m_row;
    else
        r = findRowInColumn(keyIndex, storevalue::convert(key, m_fields[keyIndex].type));
    if (found.isEmpty()) {
        if (r >= 0)
            dropRow(r, false);
        return -1;
    }
    if (r < 0) {
        // A record new to the list goes to its end.
        r = int(m_rows.size());
        Q_EMIT aboutToInsertRow(r);
        const qint64 newKey = found.first().value(keyIndex).toLongLong();
        m_rows.insert(r, std::move(found.first()), newKey);
        try {
            recalc(r);
        } catch (...) {
            Q_EMIT rowInserted(r);
            throw;
        }
        Q_EMIT rowInserted(r);
        if (m_row < 0) {
            m_row = r;
            m_bof = m_eof = false;
            Q_EMIT currentRowChanged(m_row);
            Q_EMIT afterScroll();
            rereadDetails();
        }
        return r;
    }
    if (!m_rows.isLoaded(r)) {
        // Not read yet: read with its page when it is asked for.
        return r;
    }
    QVariantList row = m_rows.row(r);
    QVariantList &fresh = found.first();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == FieldKind::Data)
            row[i] = std::move(fresh[i]);
    }
    m_rows.place(r, std::move(row));
    recalc(r);
    Q_EMIT rowChanged(r);
    if (r == m_row)
        rereadDetails();
    return r;
}

void DataSet::refreshCurrentRecord()
{
    requireActive();
    if (isEditing())
        post();
    requireRow();
    refreshRecord(valueAt(m_row, requireKeyIndex()));
}

} // namespace tarvo
