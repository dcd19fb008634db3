// The data set reading the store: fields from the result columns, rows with
// their calculated and looked-up fields, open, close, refresh, master moves.

#include "data/DataSet.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/StoreValue.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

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

DataSet::Fetched DataSet::fetch(const QVariant *key) const
{
    Connection *conn = connection();
    if (!conn)
        throw DataError(QStringLiteral("Нет соединения с базой данных."));
    QSqlDatabase db = conn->database();
    const Translated t = translate(sqlText());
    QString text = t.text;
    if (key) {
        // The statement restricted to one key: a sub-select, so that any
        // statement the data set can read (joins, views, an order line, a
        // trailing ";") keeps its meaning; SQLite pushes the condition down.
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char(';')))
            text.chop(1);
        text = QStringLiteral("SELECT * FROM (\n") + text + QStringLiteral("\n) WHERE ")
               + db.driver()->escapeIdentifier(m_keyField, QSqlDriver::FieldName)
               + QStringLiteral(" = ?");
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text))
        throw DataError::fromSql(q.lastError());
    int p = 0;
    for (; p < t.names.size(); ++p)
        q.bindValue(p, storevalue::toStore(paramValueFor(t.names[p])));
    if (key)
        q.bindValue(p, storevalue::toStore(*key));
    if (!q.exec())
        throw DataError::fromSql(q.lastError());

    Fetched out;
    const QSqlRecord rec = q.record();
    const int columns = rec.count();
    out.declTypes = declaredTypes(q, columns);
    out.storageTypes.resize(columns);
    for (int i = 0; i < columns; ++i)
        out.names << rec.fieldName(i).toUtf8();
    // Room for the calculated and looked-up fields too, so that no row
    // grows again after it was read.
    qsizetype extra = 0;
    for (const FieldDef &def : m_defs)
        extra += def.kind == FieldKind::Data ? 0 : 1;
    while (q.next()) {
        QVariantList r;
        r.reserve(columns + extra);
        for (int i = 0; i < columns; ++i) {
            QVariant v = q.value(i);
            if (!out.storageTypes[i].isValid() && v.isValid() && !v.isNull())
                out.storageTypes[i] = v.metaType();
            r.append(std::move(v));
        }
        out.rows.append(std::move(r));
    }
    if (q.lastError().isValid())
        throw DataError::fromSql(q.lastError());
    q.finish();
    return out;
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

QList<QVariantList> DataSet::readRows(QList<FieldDef> *fields)
{
    Fetched f = fetch(nullptr);
    buildFields(f.names, f.declTypes, f.storageTypes, fields);
    convertRows(f.rows, *fields);
    return std::move(f.rows);
}

QList<QVariantList> DataSet::readRecord(const QVariant &key)
{
    Fetched f = fetch(&key);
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

void DataSet::recalc(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= m_rows.size())
        return;
    QVariantList &row = m_rows[rowIndex];
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == FieldKind::Lookup)
            row[i] = lookupValue(m_fields[i], row);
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
    QList<QVariantList> rows;
    try {
        rows = readRows(&fields);
    } catch (...) {
        // A failed re-read never leaves the rows of another master (or of the
        // former parameters) on show.
        closeAfterFailure(false);
        throw;
    }
    Q_EMIT aboutToReset();
    m_fields = std::move(fields);
    m_rows = std::move(rows);
    touchRows();
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_modified = false;
    try {
        for (int i = 0; i < m_rows.size(); ++i)
            recalc(i);
    } catch (...) {
        // A failing calculation leaves an empty list rather than half a one.
        closeAfterFailure(true);
        throw;
    }
}

void DataSet::clearRows()
{
    m_rows.clear();
    touchRows();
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
    const QVariant keyValue = m_rows[rowIndex][key];
    if (!keyValue.isValid() || keyValue.isNull())
        return false;
    QList<QVariantList> found = readRecord(keyValue);
    if (found.isEmpty())
        return false;
    QVariantList &row = m_rows[rowIndex];
    const QVariantList &fresh = found.first();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == FieldKind::Data)
            row[i] = fresh[i];
    }
    touchRows();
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
    int r = findRowInColumn(keyIndex, key);
    if (found.isEmpty()) {
        if (r >= 0)
            dropRow(r, false);
        return -1;
    }
    if (r < 0) {
        // A record new to the list goes to its end.
        r = int(m_rows.size());
        Q_EMIT aboutToInsertRow(r);
        m_rows.append(std::move(found.first()));
        touchRows();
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
    QVariantList &row = m_rows[r];
    QVariantList &fresh = found.first();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == FieldKind::Data)
            row[i] = std::move(fresh[i]);
    }
    touchRows();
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
    refreshRecord(m_rows[m_row][requireKeyIndex()]);
}

} // namespace tarvo
