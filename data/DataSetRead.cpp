// The data set reading the store: fields from the result columns, rows with
// their calculated and looked-up fields, open, close, refresh, master moves.

#include "data/DataSet.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/StoreValue.h"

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

QList<QVariantList> DataSet::readRows(QList<FieldDef> *fields)
{
    Connection *conn = connection();
    if (!conn)
        throw DataError(QStringLiteral("Нет соединения с базой данных."));
    QSqlDatabase db = conn->database();
    const Translated t = translate(sqlText());
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(t.text))
        throw DataError::fromSql(q.lastError());
    for (int i = 0; i < t.names.size(); ++i)
        q.bindValue(i, storevalue::toStore(paramValueFor(t.names[i])));
    if (!q.exec())
        throw DataError::fromSql(q.lastError());

    const QSqlRecord rec = q.record();
    const int columns = rec.count();
    const QList<QByteArray> decl = declaredTypes(q, columns);
    QList<QByteArray> names;
    QList<QMetaType> storage(columns);
    for (int i = 0; i < columns; ++i)
        names << rec.fieldName(i).toUtf8();

    QList<QVariantList> raw;
    while (q.next()) {
        QVariantList r;
        r.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            const QVariant v = q.value(i);
            if (!storage[i].isValid() && v.isValid() && !v.isNull())
                storage[i] = v.metaType();
            r << v;
        }
        raw << r;
    }
    if (q.lastError().isValid())
        throw DataError::fromSql(q.lastError());
    q.finish();

    buildFields(names, decl, storage, fields);
    QList<QVariantList> rows;
    rows.reserve(raw.size());
    for (const QVariantList &r : std::as_const(raw)) {
        QVariantList row;
        row.reserve(fields->size());
        for (int i = 0; i < columns; ++i)
            row << storevalue::fromStore(r[i], (*fields)[i].type);
        for (int i = columns; i < fields->size(); ++i)
            row << QVariant();
        rows << row;
    }
    return rows;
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
    QList<QVariantList> rows = readRows(&fields);
    Q_EMIT aboutToReset();
    m_fields = fields;
    m_rows = rows;
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    try {
        for (int i = 0; i < m_rows.size(); ++i)
            recalc(i);
    } catch (...) {
        // A failing calculation leaves an empty list rather than half a one.
        m_rows.clear();
        m_row = -1;
        m_bof = m_eof = true;
        Q_EMIT reset();
        throw;
    }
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
    for (DataSet *d : std::as_const(m_details))
        d->masterMoved();
}

void DataSet::close()
{
    if (!isActive())
        return;
    Q_EMIT aboutToReset();
    m_rows.clear();
    m_savedRow.clear();
    m_row = -1;
    m_bof = m_eof = true;
    m_state = State::Inactive;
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
        int target = -1;
        const int key = m_keyField.isEmpty() ? -1 : fieldIndex(m_keyField);
        if (key >= 0 && mark.key.isValid()) {
            for (int i = 0; i < m_rows.size() && target < 0; ++i) {
                if (storevalue::toStore(m_rows[i][key]) == storevalue::toStore(mark.key))
                    target = i;
            }
        }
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
    for (DataSet *d : std::as_const(m_details))
        d->masterMoved();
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
    for (DataSet *d : std::as_const(m_details))
        d->masterMoved();
}

} // namespace tarvo
