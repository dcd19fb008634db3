#include "data/KeyReader.h"

namespace tarvo {

qint64 KeyReader::count(const RowSource &source, const QStringList &, const RowSource::Statement &statement,
                        const QString &) const
{
    return source.count(statement);
}

QList<qint64> KeyReader::keys(const RowSource &source, const QStringList &, const RowSource::Statement &statement,
                              const QString &keyField, qsizetype limit) const
{
    return source.keys(statement, keyField, limit);
}

} // namespace tarvo
