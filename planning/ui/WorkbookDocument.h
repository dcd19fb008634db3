#pragma once

#include "planning/engine/Workbook.h"

#include <QObject>

#include <functional>
#include <optional>

class QUndoStack;

namespace tarvo::planning {

// What a cell holds and how it shows, to put it back.
struct CellState
{
    CellRef ref;
    CellContent content;
    CellStyle style;
};

// The workbook a window shows: every change goes through here, each one a
// step of the undo stack (kept for the life of the document), and every
// view of it hears changed() afterwards.
class WorkbookDocument : public QObject
{
    Q_OBJECT
public:
    explicit WorkbookDocument(Workbook book, QObject *parent = nullptr);

    const Workbook &book() const { return m_book; }
    QUndoStack *undoStack() const { return m_undo; }

    // Puts what the user typed into a cell (a number in the user's locale, a
    // formula, a text, or nothing to clear it). A formula that cannot be read
    // is refused, the cell unchanged, and its fault returned.
    std::optional<FormulaError> enter(const CellRef &ref, const QString &typed);
    // Empties the cells, as one step.
    void clear(const QList<CellRef> &cells);
    // Puts contents and styles into cells, as one step named `what`.
    void put(const QString &what, const QList<CellState> &cells);

    CellState state(const CellRef &ref) const;
    // Puts states back without a step of their own (the undo stack's work).
    void restore(const QList<CellState> &states);

signals:
    void changed();
    // The change made a reference cycle of these cells.
    void cycleMade(const QList<CellRef> &cells);

private:
    // Runs a change of the cells as one undo step; nothing is recorded when
    // `edit` refuses. A change that throws (in `edit` or in a view told of
    // it) is taken back before the error goes on.
    std::optional<FormulaError> change(const QString &what, const QList<CellRef> &cells,
                                       const std::function<std::optional<FormulaError>()> &edit);
    void announce();

    Workbook m_book;
    QUndoStack *m_undo;
};

} // namespace tarvo::planning
