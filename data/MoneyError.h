#pragma once

#include "data/DataError.h"

namespace tarvo {

// An amount beyond Money's 19-digit range: "Сумма слишком велика.". It is a
// DataError, since amounts are read from the store and written to it: every
// place that shows the store's errors in the error box shows it too, and a
// caller that must tell an amount out of range from a refusal of the store
// (the calculator) catches MoneyError alone.
class MoneyError : public DataError
{
public:
    MoneyError();
};

} // namespace tarvo
