/*
 * Reads report values from a fixed table or a data set. Both throw ReportError for an unknown
 * field before looking at the row, and give an invalid QVariant for a row out of range. A closed
 * data set reports no rows and current row -1.
 */
#include "report/RowSource.h"

#include "data/DataSet.h"
#include "report/ReportError.h"

namespace tarvo::report {

namespace {

ReportError missingField(const QString &field)
{
    return ReportError(QStringLiteral("В источнике данных отчета нет поля «%1».").arg(field));
}

} // namespace

QVariant VectorRows::value(int row, const QString &field) const
{
    qsizetype column = -1;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        // Field names match regardless of case; the first match wins.
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0) {
            column = i;
            break;
        }
    }
    if (column < 0)
        throw missingField(field);
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row].value(column);
}

int DataSetRows::rowCount() const
{
    return m_dataSet.isActive() ? m_dataSet.rowCount() : 0;
}

QVariant DataSetRows::value(int row, const QString &field) const
{
    const int column = m_dataSet.fieldIndex(field);
    if (column < 0)
        throw missingField(field);
    if (row < 0 || row >= rowCount())
        return QVariant();
    return m_dataSet.valueAt(row, column);
}

int DataSetRows::currentRow() const
{
    return m_dataSet.isActive() ? m_dataSet.row() : -1;
}

} // namespace tarvo::report
