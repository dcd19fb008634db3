#pragma once

#include "report/Layout.h"

namespace tarvo {

// The distributor receipt `qrCheck`, driven by `aqCheck`: the heading with
// the order's number and date, the distributor table, a row per order line,
// the order's total and the tax it contains.
report::Layout checkLayout();

} // namespace tarvo
