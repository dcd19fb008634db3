#pragma once

namespace tarvo {

class TfmPeriods;
class TRepNsp;

// The tax calculation command of the main menu: the period dialog `dialog`,
// then the tax return for the chosen period in the report preview of
// `holder`. An error of the store is thrown for the caller's error box; the
// period list is closed whatever happened.
void runTaxCalculation(TfmPeriods &dialog, TRepNsp &holder);

} // namespace tarvo
