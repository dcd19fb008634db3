// Looked-up fields: the value shown for a key and the key for a chosen value.

#include "data/DataSet.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSetSql.h"
#include "data/StoreValue.h"

namespace tarvo {

// ---------------------------------------------------------------- lookups

QVariant DataSet::lookupValue(const FieldDef &def, const QVariantList &row) const
{
    // The shown value comes from a linear scan of the looked-up data set: the row's key, in stored
    // form, is compared with each row's lookup key field, and the first match's result field is
    // converted to this field's type. A missing key field, an inactive or absent data set, a null
    // key or no match all give an invalid value rather than an error.
    const int key = fieldIndex(def.keyField);
    DataSet *ds = def.lookupDataSet;
    if (key < 0 || !ds || !ds->isActive())
        return QVariant();
    const QVariant keyValue = row.value(key);
    if (!keyValue.isValid() || keyValue.isNull())
        return QVariant();
    const int lk = ds->fieldIndex(def.lookupKeyField);
    const int lr = ds->fieldIndex(def.lookupResultField);
    if (lk < 0 || lr < 0)
        return QVariant();
    const QVariant wanted = storevalue::toStore(keyValue);
    for (int i = 0; i < ds->rowCount(); ++i) {
        if (storevalue::toStore(ds->valueAt(i, lk)) == wanted)
            return storevalue::convert(ds->valueAt(i, lr), def.type);
    }
    return QVariant();
}


// The reverse search matches the chosen value against each row's result field, in stored form, and
// returns the first match's key converted to keyType. A null or invalid value, or an absent or
// inactive data set, returns a null key without any search. A value with no match throws, and so
// does a missing key field, since newKey then stays invalid.
QVariant DataSet::lookupKeyFor(const FieldDef &def, const QVariant &value, FieldType keyType) const
{
    QVariant newKey;
    DataSet *ds = def.lookupDataSet;
    if (ds && ds->isActive() && value.isValid() && !value.isNull()) {
        const int lk = ds->fieldIndex(def.lookupKeyField);
        const int lr = ds->fieldIndex(def.lookupResultField);
        const QVariant wanted = storevalue::toStore(value, ds->fieldDef(lr).type);
        for (int i = 0; lk >= 0 && lr >= 0 && i < ds->rowCount(); ++i) {
            if (storevalue::toStore(ds->valueAt(i, lr)) == wanted) {
                newKey = storevalue::convert(ds->valueAt(i, lk), keyType);
                break;
            }
        }
        if (!newKey.isValid())
            throw DataError(QStringLiteral("Значение «%1» не найдено в списке.").arg(value.toString()));
    }
    return newKey;
}

} // namespace tarvo
