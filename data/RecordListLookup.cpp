// Looked-up fields: the value shown for a key and the key for a chosen value,
// both found through the lookup data set's key-to-row index.

#include "data/RecordList.h"

#include "data/DataError.h"
#include "data/StoreValue.h"

namespace tarvo {

namespace {

// The columns of a lookup in its lookup data set; a name that data set
// lacks is an error of the definition, reported before any value is read.
struct LookupColumns
{
    int key = -1;
    int result = -1;
};

LookupColumns lookupColumns(const FieldDef &def, const RecordList &ds)
{
    LookupColumns c{ds.fieldIndex(def.lookupKeyField), ds.fieldIndex(def.lookupResultField)};
    for (const QString &name : {c.key < 0 ? def.lookupKeyField : QString(),
                                c.result < 0 ? def.lookupResultField : QString()}) {
        if (!name.isNull())
            throw DataError(QStringLiteral("Поле «%1» не найдено в наборе данных «%2».")
                                .arg(name, ds.objectName()));
    }
    return c;
}

} // namespace

QVariant RecordList::lookupValue(const FieldDef &def, const QVariantList &row) const
{
    const int key = fieldIndex(def.keyField);
    RecordList *ds = def.lookupDataSet;
    if (key < 0 || !ds || !ds->isActive())
        return QVariant();
    const LookupColumns c = lookupColumns(def, *ds);
    const QVariant keyValue = row.value(key);
    if (!keyValue.isValid() || keyValue.isNull())
        return QVariant();
    const int r = ds->findRowInColumn(c.key, keyValue);
    return r < 0 ? QVariant() : storevalue::convert(ds->valueAt(r, c.result), def.type);
}

QVariant RecordList::lookupKeyFor(const FieldDef &def, const QVariant &value, FieldType keyType) const
{
    RecordList *ds = def.lookupDataSet;
    if (!ds || !ds->isActive() || !value.isValid() || value.isNull())
        return QVariant();
    const LookupColumns c = lookupColumns(def, *ds);
    const int r = ds->findRowInColumn(c.result, storevalue::convert(value, ds->fieldDef(c.result).type));
    if (r < 0)
        throw DataError(QStringLiteral("Значение «%1» не найдено в списке.").arg(value.toString()));
    return storevalue::convert(ds->valueAt(r, c.key), keyType);
}

} // namespace tarvo
