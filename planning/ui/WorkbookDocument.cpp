#include "planning/ui/WorkbookDocument.h"

#include "planning/engine/CellInput.h"

#include <QLocale>
#include <QUndoCommand>
#include <QUndoStack>

namespace tarvo::planning {

namespace {

// One change of cells: their states before and after it.
class CellsCommand : public QUndoCommand
{
public:
    CellsCommand(WorkbookDocument *document, const QString &text, QList<CellState> before, QList<CellState> after)
        : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after))
    {
    }

    void undo() override { m_document->restore(m_before); }
    void redo() override
    {
        // Pushed after the change was made: the first redo has nothing to do.
        if (m_done) {
            m_done = false;
            return;
        }
        m_document->restore(m_after);
    }

private:
    WorkbookDocument *m_document;
    QList<CellState> m_before;
    QList<CellState> m_after;
    bool m_done = true;
};

} // namespace

WorkbookDocument::WorkbookDocument(Workbook book, QObject *parent)
    : QObject(parent), m_book(std::move(book)), m_undo(new QUndoStack(this))
{
}

CellState WorkbookDocument::state(const CellRef &ref) const
{
    return {ref, m_book.content(ref), m_book.style(ref)};
}

void WorkbookDocument::restore(const QList<CellState> &states)
{
    for (const CellState &s : states) {
        m_book.setStyle(s.ref, s.style);
        m_book.setContent(s.ref, s.content);
    }
    announce();
}

std::optional<FormulaError> WorkbookDocument::change(const QString &what, const QList<CellRef> &cells,
                                                     const std::function<std::optional<FormulaError>()> &edit)
{
    QList<CellState> before;
    for (const CellRef &ref : cells)
        before.append(state(ref));
    try {
        if (auto refused = edit())
            return refused;
        QList<CellState> after;
        for (const CellRef &ref : cells)
            after.append(state(ref));
        if (after.size() == before.size()) {
            bool same = true;
            for (qsizetype i = 0; i < after.size() && same; ++i)
                same = after[i].content == before[i].content && after[i].style == before[i].style;
            if (same) {
                m_book.takeNewCycle();
                return std::nullopt;
            }
        }
        // The views are told first: a change that fails while they hear of
        // it never reaches the undo stack, neither as a step to undo nor as
        // one to redo.
        announce();
        m_undo->push(new CellsCommand(this, what, before, std::move(after)));
    } catch (...) {
        // A change that failed half-way, in the engine or while its views
        // were told of it, is taken back: the cells and every view of them
        // show what they held before it.
        restore(before);
        throw;
    }
    return std::nullopt;
}

void WorkbookDocument::announce()
{
    Q_EMIT changed();
    const QList<CellRef> cycle = m_book.takeNewCycle();
    if (!cycle.isEmpty())
        Q_EMIT cycleMade(cycle);
}

std::optional<FormulaError> WorkbookDocument::enter(const CellRef &ref, const QString &typed)
{
    return change(QStringLiteral("Ввод в ячейку"), {ref},
                  [&] { return enterInput(m_book, ref, typed, QLocale()); });
}

void WorkbookDocument::clear(const QList<CellRef> &cells)
{
    QList<CellRef> filled;
    for (const CellRef &ref : cells) {
        if (m_book.cell(ref))
            filled.append(ref);
    }
    if (filled.isEmpty())
        return;
    change(QStringLiteral("Очистка"), filled, [&]() -> std::optional<FormulaError> {
        for (const CellRef &ref : filled)
            m_book.clear(ref);
        return std::nullopt;
    });
}

void WorkbookDocument::put(const QString &what, const QList<CellState> &cells)
{
    QList<CellRef> refs;
    for (const CellState &s : cells)
        refs.append(s.ref);
    change(what, refs, [&]() -> std::optional<FormulaError> {
        for (const CellState &s : cells) {
            m_book.setStyle(s.ref, s.style);
            m_book.setContent(s.ref, s.content);
        }
        return std::nullopt;
    });
}

} // namespace tarvo::planning
