#pragma once

#include "planning/engine/Workbook.h"

#include <QObject>

#include <optional>

namespace tarvo::planning {

// The workbook a window shows: every change goes through here, and every
// view of it hears changed() afterwards.
class WorkbookDocument : public QObject
{
    Q_OBJECT
public:
    explicit WorkbookDocument(Workbook book, QObject *parent = nullptr);

    const Workbook &book() const { return m_book; }

    // Puts what the user typed into a cell (a number in the user's locale, a
    // formula, a text, or nothing to clear it). A formula that cannot be read
    // is refused, the cell unchanged, and its fault returned.
    std::optional<FormulaError> enter(const CellRef &ref, const QString &typed);
    void clear(const QList<CellRef> &cells);

signals:
    void changed();

private:
    Workbook m_book;
};

} // namespace tarvo::planning
