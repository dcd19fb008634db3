#include "planning/NumericLocaleGuard.h"

#include <locale.h>

namespace tarvo::planning {

NumericLocaleGuard::NumericLocaleGuard()
{
    // The thread's current locale with "C" numbers; the rest (texts, letter
    // case) stays as it was.
    const locale_t current = duplocale(LC_GLOBAL_LOCALE);
    if (current == locale_t(0))
        return;
    m_numbers = newlocale(LC_NUMERIC_MASK, "C", current);
    if (m_numbers == locale_t(0)) {
        freelocale(current);
        return;
    }
    m_previous = uselocale(m_numbers);
}

NumericLocaleGuard::~NumericLocaleGuard()
{
    if (m_numbers == locale_t(0))
        return;
    uselocale(m_previous);
    freelocale(m_numbers);
}

} // namespace tarvo::planning
