/*
 * Places a text line horizontally in its item's box by alignment, and looks up placed items by
 * name on one page or across all pages.
 */
#include "report/Document.h"

namespace tarvo::report {

double Primitive::lineLeft(int line) const
{
    const double width = lineWidths.value(line);
    switch (align) {
    case Align::Left:
        return rect.left();
    case Align::Centre:
        return rect.left() + (rect.width() - width) / 2.0;
    case Align::Right:
        return rect.right() - width;
    }
    return rect.left();
}

const Primitive *PreparedDocument::find(const QString &name, int page) const
{
    if (page < 0 || page >= pages.size())
        return nullptr;
    for (const Primitive &p : pages[page].items) {
        if (p.name == name)
            return &p;
    }
    return nullptr;
}

QList<const Primitive *> PreparedDocument::findAll(const QString &name) const
{
    QList<const Primitive *> out;
    for (const Page &page : pages) {
        for (const Primitive &p : page.items) {
            if (p.name == name)
                out << &p;
        }
    }
    return out;
}

} // namespace tarvo::report
