#pragma once

#include <clocale>

namespace tarvo::planning {

// While alive, the C library of the calling thread formats and reads numbers
// with a full stop ("C" numbers), whatever the user's locale. Files written
// through C libraries (printf-style number formatting) stay the same in every
// locale; other threads and the display, which goes through QLocale, are not
// touched.
class NumericLocaleGuard
{
public:
    NumericLocaleGuard();
    ~NumericLocaleGuard();

    NumericLocaleGuard(const NumericLocaleGuard &) = delete;
    NumericLocaleGuard &operator=(const NumericLocaleGuard &) = delete;

private:
    locale_t m_numbers = locale_t(0);
    locale_t m_previous = locale_t(0);
};

} // namespace tarvo::planning
