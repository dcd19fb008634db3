// The list reading the store: fields from the result columns, rows with
// their calculated and looked-up fields, open, close, refresh, renewal,
// master moves.

#include "data/RecordList.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/KeyedPages.h"
#include "data/StoreValue.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>


namespace tarvo {

using dataset::declaredTypes;
using dataset::sameName;
using dataset::translate;
using dataset::Translated;

// ---------------------------------------------------------------- reading

void RecordList::buildFields(const QList<QByteArray> &names, const QList<QByteArray> &declTypes,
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

RowSource::Statement RecordList::statement() const
{
    const Translated t = translate(sqlText());
    RowSource::Statement st{t.text, {}};
    for (const QString &name : t.names)
        st.params << paramValueFor(name);
    return st;
}

qsizetype RecordList::extraColumns() const
{
    // Room for the calculated and looked-up fields too, so that no row
    // grows again after it was read.
    qsizetype extra = 0;
    for (const FieldDef &def : m_defs)
        extra += def.kind == FieldKind::Data ? 0 : 1;
    return extra;
}

void RecordList::convertRows(QList<QVariantList> &rows, const QList<FieldDef> &fields)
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

void RecordList::readRows(QList<FieldDef> *fields, RowBuffer *rows, int keysTo, KeyReader::Query *query)
{
    const RowSource source(connection());
    const RowSource::Statement st = statement();
    if (!m_pages) {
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
    *query = KeyReader::Query{m_sql, st, m_keyField, m_sort};
    m_pages->readFirstKeys(source, *query, keyColumn, rows, keysTo);
}

QList<QVariantList> RecordList::readRecord(const QVariant &key)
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

void RecordList::recalc(int rowIndex)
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
        RecordList *ds; int row;
        ~Restore() { ds->m_inCalc = false; ds->m_calcRow = row; }
    } restore{this, savedCalcRow};
    m_calcHandler(*this);
}

// ---------------------------------------------------------------- life

void RecordList::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged();
}

bool RecordList::reload(bool inPlace, int standAt)
{
    QList<FieldDef> fields;
    RowBuffer rows;
    KeyReader::Query keyQuery;
    Connection::ChangeStamp stamp;
    try {
        stamp = changeStampNow();
        readRows(&fields, &rows, standAt < 0 ? -1 : standAt + RowSource::PageSize, &keyQuery);
    } catch (...) {
        // A failed re-read never leaves the rows of another master (or of the
        // former parameters) on show.
        closeAfterFailure(false);
        throw;
    }
    const auto sameField = [](const FieldDef &a, const FieldDef &b) {
        return a.name == b.name && a.type == b.type && a.kind == b.kind;
    };
    inPlace = inPlace && isActive() && rows.size() == m_rows.size()
              && std::equal(fields.begin(), fields.end(), m_fields.begin(), m_fields.end(), sameField);
    if (!inPlace)
        Q_EMIT aboutToReset();
    m_fields = std::move(fields);
    m_fieldIndexes.clear();
    // The first of fields named alike is the one found by name.
    for (int i = int(m_fields.size()) - 1; i >= 0; --i)
        m_fieldIndexes.insert(m_fields[i].name.toCaseFolded(), i);
    m_rows = std::move(rows);
    m_readStamp = stamp;
    if (m_rows.isKeyed())
        m_pages->opened(std::move(keyQuery));
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_modified = false;
    try {
        if (m_rows.isKeyed()) {
            // Keyed pages: the first page, where the cursor stands, unless
            // the caller moves it.
            if (m_row >= 0 && standAt < 0)
                m_pages->readPage(m_row);
        } else {
            for (int i = 0; i < m_rows.size(); ++i)
                recalc(i);
        }
    } catch (...) {
        // A failing calculation leaves an empty list rather than half a one.
        closeAfterFailure(!inPlace);
        throw;
    }
    return inPlace;
}

void RecordList::clearRows()
{
    m_rows.clear();
    m_row = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_state = State::Inactive;
}

void RecordList::closeAfterFailure(bool resetBegun)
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

void RecordList::rereadDetails()
{
    // Every detail is re-read even when one of them fails; the first error
    // is thrown afterwards.
    std::exception_ptr first;
    for (RecordList *d : QList<RecordList *>(m_details)) {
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

void RecordList::open()
{
    if (isActive())
        return;
    reload();
    m_state = State::Browse;
    Q_EMIT reset();
    Q_EMIT stateChanged();
    Q_EMIT afterOpen();
    Q_EMIT currentRowChanged(m_row);
    if (!m_rows.isEmpty())
        Q_EMIT afterScroll();
    rereadDetails();
}

void RecordList::close()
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

void RecordList::refresh()
{
    requireActive();
    if (isEditing())
        finishEdit();
    const Bookmark mark = bookmark();
    // A keyed list's keys read up to where the record stood, in one go: a
    // record deep in a long list is found again without the keys of the
    // whole list, unless it moved far.
    const bool inPlace = reload(true, std::max(mark.row, 0));
    // Back to the same record, without posting anything.
    if (!m_rows.isEmpty()) {
        const int key = m_keyField.isEmpty() ? -1 : fieldIndex(m_keyField);
        int target = key >= 0 && mark.key.isValid() ? findRowInColumn(key, mark.key) : -1;
        if (target < 0 && mark.row >= 0 && mark.row < m_rows.size())
            target = mark.row;
        m_row = target < 0 ? 0 : target;
        m_bof = m_eof = false;
        if (!m_rows.isLoaded(m_row)) {
            try {
                m_pages->readPage(m_row);
            } catch (...) {
                closeAfterFailure(!inPlace);
                throw;
            }
        }
    }
    if (inPlace)
        Q_EMIT rowsRenewed();
    else
        Q_EMIT reset();
    Q_EMIT currentRowChanged(m_row);
    Q_EMIT afterRefresh();
    if (!m_rows.isEmpty())
        Q_EMIT afterScroll();
    rereadDetails();
}

bool RecordList::isStale() const
{
    return isActive() && changeStampNow() != m_readStamp;
}

Connection::ChangeStamp RecordList::changeStampNow() const
{
    return RowSource(connection()).changeStamp(m_tables);
}

bool RecordList::holdsEdit() const
{
    if (isEditing())
        return true;
    for (const RecordList *d : m_details) {
        if (d->holdsEdit())
            return true;
    }
    return false;
}

bool RecordList::renew()
{
    // A master is read no later than its details, so its stamp tells for
    // them too.
    if (!isActive() || holdsEdit() || !isStale())
        return false;
    QList<QPair<QPointer<RecordList>, Bookmark>> details;
    for (RecordList *d : std::as_const(m_details)) {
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

void RecordList::masterBeforeMove()
{
    if (isEditing())
        finishEdit();
    for (RecordList *d : std::as_const(m_details))
        d->masterBeforeMove();
}

void RecordList::masterMoved()
{
    if (!isActive())
        return;
    if (isEditing())
        dropEdit();
    // As many rows again (the same record's lines read anew after a
    // renewal, most often): repainted, not laid out anew.
    if (reload(true))
        Q_EMIT rowsRenewed();
    else
        Q_EMIT reset();
    Q_EMIT currentRowChanged(m_row);
    if (!m_rows.isEmpty())
        Q_EMIT afterScroll();
    rereadDetails();
}

} // namespace tarvo
