#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarvo {
class DataSet;
}

namespace tarvo::report {

// The rows a report reads: a data set, or a fixed table in the tests. Values
// are memory values of the data layer (int, QString, Money, DateTime,
// double, bool); an invalid QVariant is null. Asking for a field the source
// does not have throws ReportError.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, const QString &field) const = 0;
    // The row a field outside the driving source prints; -1 when none.
    virtual int currentRow() const { return rowCount() > 0 ? 0 : -1; }
};

// A fixed table: field names and rows of values in the same order.
class VectorRows : public RowSource
{
public:
    VectorRows() = default;
    VectorRows(const QStringList &fields, const QList<QVariantList> &rows, int current = 0)
        : m_fields(fields), m_rows(rows), m_current(current)
    {
    }

    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;
    int currentRow() const override { return m_rows.isEmpty() ? -1 : m_current; }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_current = 0;
};

// An open data set; a closed one has no rows. Its current row is the data
// set's own.
class DataSetRows : public RowSource
{
public:
    explicit DataSetRows(const DataSet &dataSet) : m_dataSet(dataSet) {}

    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;
    int currentRow() const override;

private:
    const DataSet &m_dataSet;
};

} // namespace tarvo::report
