/*
 * Looks up items by name by scanning every band's items in printing order, so the first match
 * wins; a name found nowhere gives null.
 */
#include "report/Layout.h"

namespace tarvo::report {

const Item *Layout::item(const QString &name) const
{
    for (const Band &band : bands) {
        for (const Item &i : band.items) {
            if (i.name == name)
                return &i;
        }
    }
    return nullptr;
}

const Band *Layout::bandOf(const QString &itemName) const
{
    for (const Band &band : bands) {
        for (const Item &i : band.items) {
            if (i.name == itemName)
                return &band;
        }
    }
    return nullptr;
}

} // namespace tarvo::report
