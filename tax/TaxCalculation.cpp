#include "tax/TaxCalculation.h"

#include "data/DataSet.h"
#include "tax/PeriodsUnit.h"
#include "tax/RepNspUnit.h"

#include <QDialog>
#include <QScopeGuard>

namespace tarvo {

void runTaxCalculation(TfmPeriods &dialog, TRepNsp &holder)
{
    DataSet *periods = dialog.aqPeriods();
    // The period list is closed last, whatever happened.
    const auto closePeriods = qScopeGuard([periods] { periods->close(); });
    periods->open();
    if (dialog.showModal() != QDialog::Accepted)
        return;
    // OK is enabled only while a period is chosen.
    if (const std::optional<Period> period = dialog.chosen())
        holder.print(*period);
}

} // namespace tarvo
