/*
 * Holds the sheets and their cells, and keeps two reverse indexes: cell to reading formulas
 * (m_readers) and range to reading formula (m_rangeReaders). Every write goes through put(), which
 * first unlinks the old cell's dependencies, then links the new ones, and then recalculates.
 * Recalculation collects every formula reached through those indexes and computes them in Kahn's
 * order. Whatever cannot be ordered is searched for cycles with Tarjan's algorithm; those cells
 * get the Circular error and are recorded for takeNewCycle(). Formula text is parsed with the "="
 * stripped, and the positions of faults are shifted back onto the full text.
 */
#include "planning/engine/Workbook.h"

#include "planning/engine/Evaluator.h"
#include "planning/engine/Parser.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

namespace tarvo::planning {

// The new sheet's index is its place in m_sheets, so the first sheet is 0.
int Workbook::addSheet(const QString &name)
{
    m_sheets.push_back(SheetData{name, {}, {}});
    return int(m_sheets.size()) - 1;
}

// A linear search that returns the first sheet whose name matches.
std::optional<int> Workbook::sheetIndex(const QString &name) const
{
    for (int i = 0; i < sheetCount(); ++i) {
        if (m_sheets[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return std::nullopt;
}

double Workbook::columnWidth(int sheet, int col) const
{
    // Columns without an entry in the layout take DefaultColumnWidth.
    return layout(sheet).columnWidths.value(col, DefaultColumnWidth);
}

void Workbook::setNumber(const CellRef &ref, double number)
{
    Cell cell;
    cell.kind = Cell::Kind::Number;
    cell.number = number;
    cell.value = number;
    put(ref, std::move(cell));
}

void Workbook::setText(const CellRef &ref, const QString &text)
{
    Cell cell;
    cell.kind = Cell::Kind::Text;
    cell.text = text;
    cell.value = text;
    put(ref, std::move(cell));
}

std::optional<FormulaError> Workbook::setFormula(const CellRef &ref, const QString &source)
{
    // Refused before parsing, with the fault placed at position 0 of the source.
    if (!source.startsWith(u'='))
        return FormulaError{0, QStringLiteral("Формула начинается со знака «=».")};
    // Parsed against the cell's own sheet, so references without a sheet name resolve to it.
    auto parsed = parse(source, ref.sheet);
    if (auto *error = std::get_if<FormulaError>(&parsed))
        return *error;
    Cell cell;
    cell.kind = Cell::Kind::Formula;
    cell.text = source;
    cell.expr = std::move(std::get<std::unique_ptr<Expr>>(parsed));
    // The single cells and the ranges are kept apart: single cells go into m_readers and ranges
    // into m_rangeReaders when put() links the cell.
    cell.precedents = references(*cell.expr);
    cell.ranges = rangeReferences(*cell.expr);
    put(ref, std::move(cell));
    return std::nullopt;
}

std::variant<std::unique_ptr<Expr>, FormulaError> Workbook::parse(const QString &source, int sheet) const
{
    // The "=" is cut off before parsing; the lambda lets the parser turn sheet names into indexes
    // by using this workbook's sheets.
    auto parsed = Parser::parse(QStringView(source).mid(1), sheet,
                                [this](const QString &name) { return sheetIndex(name); });
    if (auto *error = std::get_if<FormulaError>(&parsed)) {
        FormulaError e = *error;
        e.position += 1; // counted from the "="
        return e;
    }
    return std::move(std::get<std::unique_ptr<Expr>>(parsed));
}

CellContent Workbook::content(const CellRef &ref) const
{
    const Cell *c = cell(ref);
    if (!c)
        return {};
    return {c->kind, c->number, c->text};
}

void Workbook::setContent(const CellRef &ref, const CellContent &content)
{
    switch (content.kind) {
    case Cell::Kind::Empty:
        clear(ref);
        return;
    case Cell::Kind::Number:
        setNumber(ref, content.number);
        return;
    case Cell::Kind::Text:
        setText(ref, content.text);
        return;
    case Cell::Kind::Formula:
        // A refused formula leaves the cell untouched, so the source is then stored as text in its
        // place.
        if (setFormula(ref, content.text))
            setText(ref, content.text);
        return;
    }
}

std::variant<QString, FormulaError> Workbook::relocatedFormula(const QString &source, const CellRef &from,
                                                               const CellRef &to) const
{
    if (!source.startsWith(u'='))
        return FormulaError{0, QStringLiteral("Формула начинается со знака «=».")};
    // Parsed on the source sheet, so references without a sheet name are read as they were on the
    // cell they were copied from.
    auto parsed = parse(source, from.sheet);
    if (auto *error = std::get_if<FormulaError>(&parsed))
        return *error;
    Expr &expr = *std::get<std::unique_ptr<Expr>>(parsed);
    // The shift is the distance between the two cells; for example, copying from row 2 to row 5
    // moves relative rows by +3.
    relocate(expr, to.row - from.row, to.col - from.col);
    // References without a sheet name mean the sheet of the cell written
    // on; pasted onto another sheet they name the sheet they were copied on.
    std::function<void(Expr &)> pin = [&](Expr &e) {
        if ((e.kind == Expr::Kind::Reference || e.kind == Expr::Kind::Range) && !e.hasSheet && from.sheet != to.sheet) {
            e.hasSheet = true;
            e.sheet = sheetName(from.sheet);
        }
        for (auto &arg : e.args)
            pin(*arg);
        if (e.left)
            pin(*e.left);
        if (e.right)
            pin(*e.right);
    };
    pin(expr);
    // Written in the user's notation, so the result can be given to setFormula() again.
    return planning::formulaText(expr, [this](int sheet) { return sheetName(sheet); }, Notation::User);
}

void Workbook::clear(const CellRef &ref)
{
    put(ref, Cell());
}

const Cell *Workbook::cell(const CellRef &ref) const
{
    // Bounds-checked so that a reference to a missing sheet reads as an empty cell; find() instead
    // requires an existing sheet.
    if (ref.sheet < 0 || ref.sheet >= sheetCount())
        return nullptr;
    const auto &cells = m_sheets[ref.sheet].cells;
    const auto it = cells.constFind(ref.pos());
    return it == cells.cend() ? nullptr : &*it;
}

Cell *Workbook::find(const CellRef &ref)
{
    auto &cells = m_sheets.at(ref.sheet).cells;
    const auto it = cells.find(ref.pos());
    return it == cells.end() ? nullptr : &*it;
}

Value Workbook::value(const CellRef &ref) const
{
    const Cell *c = cell(ref);
    return c ? c->value : Value();
}

QString Workbook::formulaText(const CellRef &ref) const
{
    const Cell *c = cell(ref);
    if (!c || c->kind != Cell::Kind::Formula)
        return QString();
    return planning::formulaText(*c->expr, [this](int sheet) { return sheetName(sheet); });
}

QList<CellPos> Workbook::usedCells(int sheet) const
{
    // The keys come in hash order and are sorted into row and then column order.
    QList<CellPos> cells = m_sheets.at(sheet).cells.keys();
    std::sort(cells.begin(), cells.end());
    return cells;
}

CellPos Workbook::usedExtent(int sheet) const
{
    CellPos extent;
    auto include = [&extent](CellPos p) {
        // Each used position raises the extent to one past itself: a cell at row 4, column 2 makes
        // it at least 5 rows and 3 columns.
        extent.row = std::max(extent.row, p.row + 1);
        extent.col = std::max(extent.col, p.col + 1);
    };
    const SheetData &data = m_sheets.at(sheet);
    for (auto it = data.cells.cbegin(); it != data.cells.cend(); ++it)
        include(it.key());
    for (auto it = data.layout.styles.cbegin(); it != data.layout.styles.cend(); ++it)
        include(it.key());
    for (const TextBox &box : data.layout.textBoxes)
        include(box.cells.last);
    // A column width counts as a use of that column at row 0.
    for (auto it = data.layout.columnWidths.cbegin(); it != data.layout.columnWidths.cend(); ++it)
        include({0, it.key()});
    return extent;
}

void Workbook::put(const CellRef &ref, Cell cell)
{
    // The old cell's dependencies are removed first, so a replaced formula stops being
    // recalculated for the cells it no longer reads.
    if (Cell *old = find(ref)) {
        unlink(ref, *old);
        // Until recalculated a new formula holds the old value: a cycle it
        // stays in is not a new one.
        if (cell.kind == Cell::Kind::Formula)
            cell.value = old->value;
    }
    auto &cells = m_sheets.at(ref.sheet).cells;
    // An empty cell is removed from the hash rather than stored, so that cell() returns nullptr
    // for it.
    if (cell.kind == Cell::Kind::Empty) {
        cells.remove(ref.pos());
    } else {
        link(ref, cell);
        cells.insert(ref.pos(), std::move(cell));
    }
    // Runs for every change, including clearing a cell, because the formulas that read this cell
    // must see its new value.
    recalculateFrom(ref);
}

void Workbook::unlink(const CellRef &ref, const Cell &cell)
{
    if (!cell.ranges.isEmpty()) {
        // Drops every range entry of this formula at once, since one formula may read several
        // ranges.
        m_rangeReaders.removeIf([&ref](const std::pair<SheetRange, CellRef> &r) { return r.second == ref; });
    }
    for (const CellRef &p : cell.precedents) {
        auto it = m_readers.find(p);
        if (it == m_readers.end())
            continue;
        it->remove(ref);
        // Empty sets are erased, so m_readers only holds cells that some formula still reads.
        if (it->isEmpty())
            m_readers.erase(it);
    }
}

void Workbook::link(const CellRef &ref, const Cell &cell)
{
    for (const CellRef &p : cell.precedents)
        m_readers[p].insert(ref);
    for (const SheetRange &range : cell.ranges)
        m_rangeReaders.append({range, ref});
}

QSet<CellRef> Workbook::readersOf(const CellRef &ref) const
{
    QSet<CellRef> readers = m_readers.value(ref);
    // Every range entry is tested against the cell, so this costs time in proportion to the number
    // of ranges read across the workbook.
    for (const auto &[range, reader] : m_rangeReaders) {
        if (range.contains(ref))
            readers.insert(reader);
    }
    return readers;
}

QList<Value> Workbook::rangeValues(const SheetRange &range) const
{
    QList<Value> values;
    if (range.sheet < 0 || range.sheet >= sheetCount())
        return values;
    const auto &cells = m_sheets[range.sheet].cells;
    // Computed in 64 bits, because a large range's rows times columns can overflow an int.
    const qint64 area = qint64(range.cells.last.row - range.cells.first.row + 1)
                        * (range.cells.last.col - range.cells.first.col + 1);
    // Picks the cheaper walk. For A1:B3 (area 6) on a sheet with 1000 cells, 6 positions are
    // looked up; for a whole-column range, the 1000 stored cells are scanned instead. Either way,
    // only stored cells give values.
    if (area <= cells.size()) {
        for (int r = range.cells.first.row; r <= range.cells.last.row; ++r) {
            for (int c = range.cells.first.col; c <= range.cells.last.col; ++c) {
                const auto it = cells.constFind({r, c});
                if (it != cells.cend())
                    values.append(it->value);
            }
        }
        return values;
    }
    // By row and column, as the area is read, whatever the order of the
    // cells in memory: the first error met is always the same one.
    QList<std::pair<CellPos, Value>> found;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (range.contains({range.sheet, it.key().row, it.key().col}))
            found.append({it.key(), it->value});
    }
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[pos, value] : std::as_const(found))
        values.append(value);
    return values;
}

void Workbook::recalculateFrom(const CellRef &ref)
{
    // The changed cell, if a formula, and every formula reading it directly
    // or through other formulas.
    QSet<CellRef> formulas;
    // A breadth-first walk over readersOf(). Because the `formulas` set serves as the visited
    // mark, a cycle ends the walk rather than looping.
    std::deque<CellRef> pending{ref};
    // A changed cell that is not a formula is not recalculated itself; only the formulas that read
    // it are.
    if (const Cell *c = cell(ref); c && c->kind == Cell::Kind::Formula)
        formulas.insert(ref);
    while (!pending.empty()) {
        const CellRef at = pending.front();
        pending.pop_front();
        for (const CellRef &reader : readersOf(at)) {
            if (!formulas.contains(reader)) {
                formulas.insert(reader);
                pending.push_back(reader);
            }
        }
    }
    recalculate(formulas);
}

QList<CellRef> Workbook::takeNewCycle()
{
    QList<CellRef> cells = std::exchange(m_newCycle, {});
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

void Workbook::recalculate(const QSet<CellRef> &formulas)
{
    // Kahn's order: a formula is computed once every formula of the set it
    // reads is done. When none is ready, the ones left wait on a cycle: the
    // cells in the cycle get #ЦИКЛ! and count as done, and the order goes on
    // with the formulas that read them.
    QHash<CellRef, QSet<CellRef>> readers; // within the set
    // For each formula in the set, how many formulas of the set it reads that are not done yet.
    // Example: B1=A1*2 and C1=B1+A1 after A1 changes: B1 waits on 0 formulas and C1 waits on 1.
    QHash<CellRef, int> waiting;
    for (const CellRef &f : formulas)
        waiting.insert(f, 0);
    for (const CellRef &f : formulas) {
        QSet<CellRef> own = readersOf(f);
        own.removeIf([&formulas](const CellRef &r) { return !formulas.contains(r); });
        for (const CellRef &r : std::as_const(own))
            ++waiting[r];
        readers.insert(f, std::move(own));
    }
    std::deque<CellRef> ready;
    // Formulas that read no other formula of the set can be computed first.
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it) {
        if (it.value() == 0)
            ready.push_back(it.key());
    }
    const auto valueOf = [this](const CellRef &r) { return value(r); };
    const auto valuesOf = [this](const SheetRange &range) { return rangeValues(range); };
    // Marks a formula as finished and releases its readers. Readers that are already finished or
    // outside the set are no longer in `waiting` and are passed over.
    const auto done = [&](const CellRef &f) {
        waiting.remove(f);
        for (const CellRef &reader : readers.value(f)) {
            auto w = waiting.find(reader);
            if (w != waiting.end() && --*w == 0)
                ready.push_back(reader);
        }
    };
    for (;;) {
        while (!ready.empty()) {
            const CellRef f = ready.front();
            ready.pop_front();
            // A cycle member can be queued by done() and then finished as part of the same cycle
            // before it is popped; such a cell is skipped here.
            if (!waiting.contains(f))
                continue;
            Cell *c = find(f);
            // Readers outside the set get the values currently stored, which are up to date
            // because they do not depend on the change.
            c->value = Evaluator::evaluate(*c->expr, valueOf, valuesOf);
            done(f);
        }
        if (waiting.isEmpty())
            break;
        // Reached only when formulas are left that have not become ready.
        QList<CellRef> cycle = cycleMembers(waiting, readers);
        if (cycle.isEmpty()) // cannot happen: what waits, waits on a cycle
            cycle = waiting.keys();
        for (const CellRef &f : cycle) {
            Cell *c = find(f);
            // Recorded only when the cell is newly in a cycle. Together with put() keeping the old
            // value of a retyped formula, this means that editing a formula that stays in a cycle
            // does not report that cycle again.
            if (c->value != Value(ErrorCode::Circular))
                m_newCycle.append(f);
            c->value = ErrorCode::Circular;
        }
        // The cycle members are finished after all of them have been marked, so formulas that read
        // them are computed from the Circular value.
        for (const CellRef &f : cycle)
            done(f);
    }
}

QList<CellRef> Workbook::cycleMembers(const QHash<CellRef, int> &waiting, const QHash<CellRef, QSet<CellRef>> &readers)
{
    // Tarjan's strongly connected components over the waiting formulas,
    // without recursion; a component of two or more, or a formula reading
    // itself, is a cycle.
    QHash<CellRef, int> index;
    QHash<CellRef, int> low;
    QSet<CellRef> onStack;
    QList<CellRef> stack;
    QList<CellRef> members;
    int counter = 0;
    // One level of the depth-first search: the node, its successors among the waiting formulas,
    // and the next successor to visit.
    struct Frame
    {
        CellRef node;
        QList<CellRef> next;
        qsizetype at = 0;
    };
    // Only formulas that are still waiting are edges, so finished formulas and formulas outside
    // the set are never visited.
    auto successors = [&](const CellRef &f) {
        QList<CellRef> out;
        for (const CellRef &r : readers.value(f)) {
            if (waiting.contains(r))
                out.append(r);
        }
        return out;
    };
    for (auto root = waiting.cbegin(); root != waiting.cend(); ++root) {
        if (index.contains(root.key()))
            continue;
        std::vector<Frame> frames;
        auto open = [&](const CellRef &f) {
            index.insert(f, counter);
            low.insert(f, counter);
            ++counter;
            stack.append(f);
            onStack.insert(f);
            frames.push_back({f, successors(f), 0});
        };
        open(root.key());
        while (!frames.empty()) {
            Frame &frame = frames.back();
            // Visits the next successor: an unvisited one is opened as a new frame, and one still
            // on the stack lowers this node's low-link to its index.
            if (frame.at < frame.next.size()) {
                const CellRef next = frame.next[frame.at++];
                if (!index.contains(next))
                    open(next);
                else if (onStack.contains(next))
                    low[frame.node] = std::min(low[frame.node], index[next]);
                continue;
            }
            const CellRef node = frame.node;
            frames.pop_back();
            // When a frame is finished, its low-link passes to the caller's frame, as the
            // recursive form of the algorithm does on return.
            if (!frames.empty())
                low[frames.back().node] = std::min(low[frames.back().node], low[node]);
            // Only the root of a component, where low-link equals index, pops that component off
            // the stack.
            if (low[node] != index[node])
                continue;
            QList<CellRef> component;
            CellRef member;
            do {
                member = stack.takeLast();
                onStack.remove(member);
                component.append(member);
            } while (member != node);
            // A single node is a cycle only when it reads itself; otherwise it is just waiting
            // behind a cycle and is released when that cycle is finished.
            if (component.size() > 1 || readers.value(node).contains(node))
                members += component;
        }
    }
    return members;
}

} // namespace tarvo::planning
