#pragma once

#include "planning/engine/Cell.h"
#include "planning/engine/Token.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tarvo::planning {

// How a sheet is laid out, apart from its cells' contents.
struct SheetLayout
{
    QMap<int, double> columnWidths; // in characters of the standard font; others have the default width
    QSet<int> hiddenColumns;
    QHash<CellPos, CellStyle> styles;
    QList<TextBox> textBoxes;
    std::optional<CellRange> printArea;
};

// A workbook: named sheets of cells holding numbers, texts and formulas.
// Every change of a cell recalculates, in the order of their dependencies,
// the formulas that read it directly or through other formulas, and only
// those. Formulas caught in a reference cycle get the #ЦИКЛ! error; a formula
// that reads one is computed from it like from any other value, so results
// never depend on the order in which the formulas were typed.
class Workbook
{
public:
    // The standard column width in characters.
    static constexpr double DefaultColumnWidth = 8.43;

    int addSheet(const QString &name);
    int sheetCount() const { return int(m_sheets.size()); }
    QString sheetName(int sheet) const { return m_sheets.at(sheet).name; }
    // By name, letter case ignored.
    std::optional<int> sheetIndex(const QString &name) const;

    SheetLayout &layout(int sheet) { return m_sheets.at(sheet).layout; }
    const SheetLayout &layout(int sheet) const { return m_sheets.at(sheet).layout; }
    double columnWidth(int sheet, int col) const;
    CellStyle style(const CellRef &ref) const { return layout(ref.sheet).styles.value(ref.pos()); }
    void setStyle(const CellRef &ref, const CellStyle &style) { layout(ref.sheet).styles.insert(ref.pos(), style); }

    int activeSheet() const { return m_activeSheet; }
    void setActiveSheet(int sheet) { m_activeSheet = sheet; }

    // Cell contents. Each call recalculates what depends on the cell.
    void setNumber(const CellRef &ref, double number);
    void setText(const CellRef &ref, const QString &text);
    // `source` is the formula with its "=". A formula that cannot be read is
    // refused: the cell keeps what it held and the fault is returned.
    std::optional<FormulaError> setFormula(const CellRef &ref, const QString &source);
    void clear(const CellRef &ref);
    // What the cell holds, and putting it back. A formula that can no longer
    // be read (its sheet renamed) is kept as text.
    CellContent content(const CellRef &ref) const;
    void setContent(const CellRef &ref, const CellContent &content);

    // The formula `source` (with its "="), written on cell `from`, as it
    // reads when copied to `to`: relative references moved by as many rows
    // and columns, "$" parts kept, references moved off the sheet turned
    // into #ССЫЛКА!. The fault when `source` cannot be read.
    std::variant<QString, FormulaError> relocatedFormula(const QString &source, const CellRef &from,
                                                         const CellRef &to) const;

    // The cells that changes since the last call caught in a new reference
    // cycle (cells already in a cycle before not counted); the list starts
    // afresh after each call.
    QList<CellRef> takeNewCycle();

    // The cell, or nullptr for an empty one.
    const Cell *cell(const CellRef &ref) const;
    Value value(const CellRef &ref) const;
    // The formula of a formula cell in the notation of other spreadsheet
    // programs (see formulaText()); empty for other cells.
    QString formulaText(const CellRef &ref) const;

    // The non-empty cells of a sheet, by row and then column.
    QList<CellPos> usedCells(int sheet) const;
    // One past the last used row and column of a sheet (cells, styles and
    // text boxes counted).
    CellPos usedExtent(int sheet) const;

private:
    struct SheetData
    {
        QString name;
        SheetLayout layout;
        QHash<CellPos, Cell> cells;
    };

    void put(const CellRef &ref, Cell cell);
    void unlink(const CellRef &ref, const Cell &cell);
    void link(const CellRef &ref, const Cell &cell);
    void recalculateFrom(const CellRef &ref);
    void recalculate(const QSet<CellRef> &formulas);
    Cell *find(const CellRef &ref);
    // The formula cells reading the cell, directly or through a range.
    QSet<CellRef> readersOf(const CellRef &ref) const;
    QList<Value> rangeValues(const SheetRange &range) const;
    static QList<CellRef> cycleMembers(const QHash<CellRef, int> &waiting,
                                       const QHash<CellRef, QSet<CellRef>> &readers);
    std::variant<std::unique_ptr<Expr>, FormulaError> parse(const QString &source, int sheet) const;

    std::vector<SheetData> m_sheets;
    int m_activeSheet = 0;
    // For every cell read by formulas, the formula cells reading it.
    QHash<CellRef, QSet<CellRef>> m_readers;
    // Every range read by formulas, with the formula cell reading it.
    QList<std::pair<SheetRange, CellRef>> m_rangeReaders;
    QList<CellRef> m_newCycle;
};

} // namespace tarvo::planning
