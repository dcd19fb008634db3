#pragma once

#include "data/DataError.h"
#include "data/FieldDef.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace tarvo {

class Connection;

// Guards a save against a lost update. A window that lets the user change
// or delete a record keeps the values the edit started from (what it read);
// before it writes, inside the write's transaction (WriteTransaction), it
// compares them with what the store holds now. Another program's change
// meanwhile refuses the save before anything is written, with what changed.
namespace record {

// One column of the record: its name in the table, the label the user knows
// it by, its type and the value the edit started from (memory form).
struct Field
{
    QString column;
    QString label;
    FieldType type = FieldType::Text;
    QVariant value;
};

// The record of `table` whose `keyColumn` holds `key`, as the edit saw it.
struct Record
{
    QString table;
    QString keyColumn;
    QVariant key;
    QList<Field> fields;
};

// The refusal: the record changed since it was read, or is gone.
class Conflict : public DataError
{
public:
    Conflict(const QString &message, bool deleted, QList<Field> stored, QList<int> changed)
        : DataError(message), m_deleted(deleted), m_stored(std::move(stored)), m_changed(std::move(changed))
    {
    }
    // The record is no longer in the store.
    bool deleted() const { return m_deleted; }
    // The record's fields with the values the store holds now (memory form);
    // empty when deleted.
    const QList<Field> &stored() const { return m_stored; }
    // The indexes of the fields whose value changed.
    const QList<int> &changed() const { return m_changed; }

private:
    bool m_deleted;
    QList<Field> m_stored;
    QList<int> m_changed;
};

// The record's fields as the store holds them now; empty when there is no
// such record. Throws DataError when the store cannot be read.
QList<Field> read(Connection *connection, const Record &record);

// Throws Conflict when the store's record differs from `record` in any
// field, or is gone; `what` names the record in the message ("Дистрибьютор",
// "Товар", "Заказ"...). Meant inside the write's transaction.
void checkUnchanged(Connection *connection, const Record &record, const QString &what);

// The text a field's value shows in a message: empty as «пусто».
QString valueText(const Field &field);

} // namespace record

} // namespace tarvo
