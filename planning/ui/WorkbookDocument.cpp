#include "planning/ui/WorkbookDocument.h"

#include "planning/engine/CellInput.h"

#include <QLocale>

namespace tarvo::planning {

WorkbookDocument::WorkbookDocument(Workbook book, QObject *parent)
    : QObject(parent), m_book(std::move(book))
{
}

std::optional<FormulaError> WorkbookDocument::enter(const CellRef &ref, const QString &typed)
{
    auto refused = enterInput(m_book, ref, typed, QLocale());
    if (!refused)
        emit changed();
    return refused;
}

void WorkbookDocument::clear(const QList<CellRef> &cells)
{
    bool any = false;
    for (const CellRef &ref : cells) {
        if (m_book.cell(ref)) {
            m_book.clear(ref);
            any = true;
        }
    }
    if (any)
        emit changed();
}

} // namespace tarvo::planning
