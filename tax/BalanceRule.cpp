#include "tax/BalanceRule.h"

#include "data/Formats.h"

namespace tarvo {

// A missing sum or advance counts as zero.
Balance Balance::of(std::optional<Money> sumNsp, std::optional<Money> avans, const QLocale &locale)
{
    const Money s = sumNsp.value_or(Money());
    const Money a = avans.value_or(Money());
    Balance b;
    // Example: S 100.40 and A 99.60 both round to 100, a difference of 0, so Zachet prints and
    // reads the exact -(0.80).
    b.doplataPrints = (s.roundedToWhole() - a.roundedToWhole()) > Money();
    b.zachetPrints = !b.doplataPrints;
    b.doplata = fmt::moneyPlain(s - a, locale);
    b.zachet = fmt::moneyPlain(-(s - a), locale);
    return b;
}

} // namespace tarvo
