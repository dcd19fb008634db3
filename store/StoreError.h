#pragma once

#include "data/DataError.h"

namespace tarvo::store {

// A failure of the store library: a file it cannot write, replace or read, a
// statement the store refused, a store another program holds. The message is
// the Russian text the store tool prints after "Ошибка:". A DataError, since
// the program's own open runs upgrade() and tells its failure as any other
// error of the data store.
class StoreError : public DataError
{
public:
    using DataError::DataError;
};

} // namespace tarvo::store
