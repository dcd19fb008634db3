#pragma once

#include "report/Layout.h"

namespace tarvo {

// The tax return `qrNsp` ("Расчет по налогу с продаж") for one period: the
// heading with the firm's data from `aqSetup`, the period's name from
// `aqPeriods`, the table of indicators with the sums of `aqNsp`, the
// advances of `aqAvans` and the balance expressions `Doplata` and `Zachet`.
// No source drives it: one title band and one summary band.
report::Layout nspLayout();

} // namespace tarvo
