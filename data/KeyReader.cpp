/*
 * Both methods pass the statement as written straight to the row source; keys also passes the key
 * field and limit.
 */
#include "data/KeyReader.h"

namespace tarvo {

qint64 KeyReader::count(const RowSource &source, const Query &query) const
{
    return source.count(query.statement);
}

QList<qint64> KeyReader::keys(const RowSource &source, const Query &query, qsizetype limit) const
{
    return source.keys(query.statement, query.keyField, limit);
}

} // namespace tarvo
