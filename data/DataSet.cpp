// The data set's editing: edit, insert, post, cancel and delete; the SQL of
// each write is RowWriter's.

#include "data/DataSet.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/RecordCheck.h"
#include "data/RowWriter.h"
#include "data/StoreValue.h"


namespace tarvo {

using dataset::sameName;

void DataSet::setUpdateTable(const QString &table, const QString &keyField)
{
    m_updateTable = table;
    setKeyField(keyField);
}

void DataSet::setEditErrorHandler(std::function<void(DataSet &, const DataError &)> handler)
{
    m_editErrorHandler = std::move(handler);
}

void DataSet::requireUpdatable() const
{
    // A list of keyed pages holds a part of its rows: it is read only.
    if (!isUpdatable() || isKeyed())
        throw DataError(QStringLiteral("Набор данных «%1» нельзя изменять.").arg(objectName()));
}

void DataSet::edit()
{
    try {
        requireActive();
        if (isEditing())
            return;
        requireUpdatable();
        if (m_rows.isEmpty()) {
            // Editing an empty data set starts a new row.
            newRow(0);
            return;
        }
        m_savedRow = m_rows.row(m_row);
        m_modified = false;
        setState(State::Edit);
    } catch (const DataError &e) {
        if (m_editErrorHandler)
            m_editErrorHandler(*this, e);
        throw;
    }
}

void DataSet::newRow(int position)
{
    QVariantList row;
    for (int i = 0; i < m_fields.size(); ++i)
        row << QVariant();
    if (m_master && m_master->isActive() && m_master->row() >= 0) {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].kind != FieldKind::Data)
                continue;
            const int mi = m_master->fieldIndex(m_fields[i].name);
            if (mi >= 0)
                row[i] = storevalue::convert(m_master->valueAt(m_master->row(), mi), m_fields[i].type);
        }
    }
    Q_EMIT aboutToInsertRow(position);
    m_rows.insert(position, row);
    m_row = position;
    m_savedRow.clear();
    m_modified = false;
    m_state = State::Insert;
    m_bof = m_eof = false;
    Q_EMIT rowInserted(position);
    try {
        recalc(position);
    } catch (...) {
        // A new row whose calculation fails is not kept half made.
        cancel();
        throw;
    }
    Q_EMIT stateChanged();
    Q_EMIT currentRowChanged(m_row);
    Q_EMIT afterInsert();
}

void DataSet::insert()
{
    requireActive();
    requireUpdatable();
    if (isEditing())
        post();
    newRow(m_row < 0 ? 0 : m_row);
}

void DataSet::append()
{
    requireActive();
    requireUpdatable();
    if (isEditing())
        post();
    newRow(int(m_rows.size()));
}

void DataSet::post()
{
    if (!isEditing())
        return;
    const RowWriter writer(connection(), m_updateTable);
    const QStringList columns = writer.columns();
    if (columns.isEmpty())
        throw DataError(QStringLiteral("Таблица «%1» не найдена в базе данных.").arg(m_updateTable));

    // The fields written: data fields of the table, not read-only, not the key.
    QList<int> writable;
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (f.kind != FieldKind::Data || f.readOnly || sameName(f.name, keyField()))
            continue;
        if (columns.contains(f.name.toUpper()))
            writable << i;
    }
    const QVariantList &row = m_rows.row(m_row);
    QList<RowWriter::Value> values;
    for (int i : std::as_const(writable))
        values << RowWriter::Value{m_fields[i].name, row[i]};

    const int keyIndex = keyField().isEmpty() ? -1 : fieldIndex(keyField());
    if (m_state == State::Insert) {
        const QVariant key = writer.insert(values);
        if (keyIndex >= 0)
            m_rows.setField(m_row, keyIndex, storevalue::convert(key, m_fields[keyIndex].type));
    } else {
        // The row is found by its key and the former values of the fields
        // written (without a key, by those alone): a row another program
        // changed or deleted since it was read is found by neither, so the
        // update is refused and nothing is written over that change.
        QList<RowWriter::Value> where;
        if (keyIndex >= 0)
            where << RowWriter::Value{keyField(), m_savedRow.value(keyIndex)};
        for (int i : std::as_const(writable))
            where << RowWriter::Value{m_fields[i].name, m_savedRow.value(i)};
        try {
            writer.update(values, where);
        } catch (const record::Conflict &) {
            if (keyIndex < 0)
                throw;
            refuseUpdate(keyIndex);
        }
    }
    m_savedRow.clear();
    m_modified = false;
    setState(State::Browse);
    // The posted row as the store keeps it (defaults, the key, joined
    // columns), read by its key alone. It is written already: a failing
    // read-back leaves the row as posted.
    if (keyIndex >= 0) {
        try {
            rereadRow(m_row);
        } catch (const DataError &) {
        }
    }
    Q_EMIT rowChanged(m_row);
    Q_EMIT afterPost();
}

void DataSet::refuseUpdate(int keyIndex)
{
    // What the store holds now becomes the row's former values, the typed
    // ones staying: cancelling takes the stored values, posting again writes
    // the typed ones over them.
    const QList<QVariantList> found = readRecord(m_savedRow.value(keyIndex));
    if (found.isEmpty())
        throw record::Conflict(QStringLiteral("Запись удалена другим пользователем: изменение не записано. "
                                              "Отмените ввод (Esc)."),
                               true, {}, {});
    const QVariantList typed = m_rows.row(m_row);
    QVariantList former = m_savedRow;
    QList<int> changed;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind != FieldKind::Data)
            continue;
        if (storevalue::toStore(found.first()[i]) != storevalue::toStore(m_savedRow.value(i)))
            changed << i;
        former[i] = found.first()[i];
    }
    m_rows.place(m_row, std::move(former));
    recalc(m_row);
    m_savedRow = m_rows.row(m_row);
    m_rows.place(m_row, typed);
    throw record::Conflict(QStringLiteral("Запись изменена другим пользователем: изменение не записано. "
                                          "Сохранено другим пользователем: %1. "
                                          "Чтобы записать ваши значения поверх сохранённых, запишите её "
                                          "ещё раз; чтобы взять сохранённые, отмените ввод (Esc).")
                               .arg(changesText(changed)),
                           false, {}, {});
}

QString DataSet::changesText(const QList<int> &changed) const
{
    // Each field by the name the user knows it by and the value the store
    // holds now (in the row's former values); a key shows the text looked
    // up through it (a good by its name, not its number).
    QStringList parts;
    for (int i : changed) {
        const FieldDef &def = m_fields[i];
        int shown = i;
        for (int j = 0; j < m_fields.size(); ++j) {
            const FieldDef &l = m_fields[j];
            if (l.kind == FieldKind::Lookup && l.type == FieldType::Text && sameName(l.keyField, def.name)) {
                shown = j;
                break;
            }
        }
        const FieldDef &shownDef = m_fields[shown];
        QString text = storevalue::displayText(m_savedRow.value(shown), shownDef.type, shownDef.displayFormat);
        if (text.isEmpty())
            text = QStringLiteral("пусто");
        parts << (def.label.isEmpty() ? def.name : def.label) + QStringLiteral(" — ") + text;
    }
    return parts.join(QStringLiteral("; "));
}

void DataSet::cancel()
{
    m_modified = false;
    if (m_state == State::Edit) {
        m_rows.place(m_row, m_savedRow);
        m_savedRow.clear();
        setState(State::Browse);
        Q_EMIT rowChanged(m_row);
    } else if (m_state == State::Insert) {
        const int r = m_row;
        Q_EMIT aboutToRemoveRow(r);
        m_rows.remove(r);
        m_row = m_rows.isEmpty() ? -1 : qMin(r, int(m_rows.size()) - 1);
        setState(State::Browse);
        Q_EMIT rowRemoved(r);
        Q_EMIT currentRowChanged(m_row);
    }
}

void DataSet::remove()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    requireRow();
    requireUpdatable();
    if (m_state == State::Edit)
        cancel();
    const RowWriter writer(connection(), m_updateTable);
    const QStringList columns = writer.columns();
    const int keyIndex = keyField().isEmpty() ? -1 : fieldIndex(keyField());
    // By all its values in the table, its key among them: a row another
    // program changed since it was read is not deleted.
    QList<RowWriter::Value> where;
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef &f = m_fields[i];
        if (f.kind != FieldKind::Data || !columns.contains(f.name.toUpper()))
            continue;
        where << RowWriter::Value{f.name, m_rows.row(m_row)[i]};
    }
    writer.remove(where);
    // Still there by its key: changed meanwhile. It shows what the store
    // holds now, and deleting it again asks again.
    if (keyIndex >= 0 && rereadRow(m_row)) {
        Q_EMIT rowChanged(m_row);
        throw record::Conflict(QStringLiteral("Запись изменена другим пользователем и не удалена. Она показана "
                                              "такой, как сохранена; удалите её ещё раз, если она не нужна."),
                               false, {}, {});
    }
    dropRow(m_row, true);
}

} // namespace tarvo
