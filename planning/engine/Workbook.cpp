#include "planning/engine/Workbook.h"

#include "planning/engine/Evaluator.h"
#include "planning/engine/Parser.h"

#include <algorithm>
#include <deque>

namespace tarvo::planning {

int Workbook::addSheet(const QString &name)
{
    m_sheets.push_back(SheetData{name, {}, {}});
    return int(m_sheets.size()) - 1;
}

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
    if (!source.startsWith(u'='))
        return FormulaError{0, QStringLiteral("Формула начинается со знака «=».")};
    auto parsed = Parser::parse(QStringView(source).mid(1), ref.sheet,
                                [this](const QString &name) { return sheetIndex(name); });
    if (auto *error = std::get_if<FormulaError>(&parsed)) {
        FormulaError e = *error;
        e.position += 1; // counted from the "="
        return e;
    }
    Cell cell;
    cell.kind = Cell::Kind::Formula;
    cell.text = source;
    cell.expr = std::move(std::get<std::unique_ptr<Expr>>(parsed));
    cell.precedents = references(*cell.expr);
    put(ref, std::move(cell));
    return std::nullopt;
}

void Workbook::clear(const CellRef &ref)
{
    put(ref, Cell());
}

const Cell *Workbook::cell(const CellRef &ref) const
{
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
    QList<CellPos> cells = m_sheets.at(sheet).cells.keys();
    std::sort(cells.begin(), cells.end());
    return cells;
}

CellPos Workbook::usedExtent(int sheet) const
{
    CellPos extent;
    auto include = [&extent](CellPos p) {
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
    for (auto it = data.layout.columnWidths.cbegin(); it != data.layout.columnWidths.cend(); ++it)
        include({0, it.key()});
    return extent;
}

void Workbook::put(const CellRef &ref, Cell cell)
{
    if (Cell *old = find(ref))
        unlink(ref, *old);
    auto &cells = m_sheets.at(ref.sheet).cells;
    if (cell.kind == Cell::Kind::Empty) {
        cells.remove(ref.pos());
    } else {
        link(ref, cell);
        cells.insert(ref.pos(), std::move(cell));
    }
    recalculateFrom(ref);
}

void Workbook::unlink(const CellRef &ref, const Cell &cell)
{
    for (const CellRef &p : cell.precedents) {
        auto it = m_readers.find(p);
        if (it == m_readers.end())
            continue;
        it->remove(ref);
        if (it->isEmpty())
            m_readers.erase(it);
    }
}

void Workbook::link(const CellRef &ref, const Cell &cell)
{
    for (const CellRef &p : cell.precedents)
        m_readers[p].insert(ref);
}

void Workbook::recalculateFrom(const CellRef &ref)
{
    // The changed cell, if a formula, and every formula reading it directly
    // or through other formulas.
    QSet<CellRef> formulas;
    std::deque<CellRef> pending{ref};
    if (const Cell *c = cell(ref); c && c->kind == Cell::Kind::Formula)
        formulas.insert(ref);
    while (!pending.empty()) {
        const CellRef at = pending.front();
        pending.pop_front();
        const auto it = m_readers.constFind(at);
        if (it == m_readers.cend())
            continue;
        for (const CellRef &reader : *it) {
            if (!formulas.contains(reader)) {
                formulas.insert(reader);
                pending.push_back(reader);
            }
        }
    }
    recalculate(formulas);
}

void Workbook::recalculate(const QSet<CellRef> &formulas)
{
    // Kahn's order: a formula is computed once every formula of the set it
    // reads is done. What is left over sits in a cycle or reads one.
    QHash<CellRef, int> waiting;
    std::deque<CellRef> ready;
    for (const CellRef &f : formulas) {
        int count = 0;
        for (const CellRef &p : find(f)->precedents)
            count += formulas.contains(p) ? 1 : 0;
        waiting.insert(f, count);
        if (count == 0)
            ready.push_back(f);
    }
    const auto valueOf = [this](const CellRef &r) { return value(r); };
    while (!ready.empty()) {
        const CellRef f = ready.front();
        ready.pop_front();
        Cell *c = find(f);
        c->value = Evaluator::evaluate(*c->expr, valueOf);
        waiting.remove(f);
        const auto readers = m_readers.constFind(f);
        if (readers == m_readers.cend())
            continue;
        for (const CellRef &reader : *readers) {
            auto w = waiting.find(reader);
            if (w != waiting.end() && --*w == 0)
                ready.push_back(reader);
        }
    }
    for (auto it = waiting.cbegin(); it != waiting.cend(); ++it)
        find(it.key())->value = ErrorCode::Circular;
}

} // namespace tarvo::planning
