#pragma once

#include "report/Layout.h"

namespace tarvo {

// The payment order `qrPP`, form 0401060, for one advance: the advance from
// `aqPP`, the firm's and the inspectorate's requisites from `aqSetup`. One
// page: a title band and a summary band, no band per row.
report::Layout ppLayout();

} // namespace tarvo
