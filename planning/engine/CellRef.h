#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

namespace tarvo::planning {

// The largest sheet a workbook addresses: rows 1..1048576, columns A..XFD.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// A cell within a sheet, counted from zero (A1 is row 0, column 0).
struct CellPos
{
    int row = 0;
    int col = 0;

    friend bool operator==(const CellPos &, const CellPos &) = default;
    friend auto operator<=>(const CellPos &, const CellPos &) = default;
};

// A cell of the workbook: the sheet's index and the cell within it.
struct CellRef
{
    int sheet = 0;
    int row = 0;
    int col = 0;

    CellPos pos() const { return {row, col}; }

    friend bool operator==(const CellRef &, const CellRef &) = default;
    friend auto operator<=>(const CellRef &, const CellRef &) = default;
};

inline size_t qHash(const CellPos &p, size_t seed = 0) noexcept { return qHashMulti(seed, p.row, p.col); }
inline size_t qHash(const CellRef &r, size_t seed = 0) noexcept { return qHashMulti(seed, r.sheet, r.row, r.col); }

// A rectangle of cells, corners included.
struct CellRange
{
    CellPos first;
    CellPos last;
};

// "A", "Z", "AA", ... for a column counted from zero.
QString columnName(int col);
// "C5" for row 4, column 2.
QString cellName(CellPos pos);
// Reads "C5", "$C$5", "c5"; nullopt for anything else or an address beyond
// the sheet's last row or column.
std::optional<CellPos> parseCellName(QStringView text);
// Reads "A1:D29".
std::optional<CellRange> parseRangeName(QStringView text);

} // namespace tarvo::planning
