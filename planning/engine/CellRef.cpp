/*
 * Converts between zero-based cell positions and A1-style names. columnName and cellName write a
 * name; parseCellName reads one cell with optional "$" markers before the column and the row, and
 * checks it against the sheet's bounds; parseRangeName splits the text at the first colon and
 * reads each half with parseCellName.
 */
#include "planning/engine/CellRef.h"

namespace tarvo::planning {

QString columnName(int col)
{
    QString name;
    // Bijective base 26, with no zero digit. Column 27 gives n = 28: (27 % 26) makes 'B', then n =
    // 27 / 26 = 1 makes 'A', so the name is "AB".
    for (int n = col + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellName(CellPos pos)
{
    return columnName(pos.col) + QString::number(pos.row + 1);
}

std::optional<CellPos> parseCellName(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isLatin = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };

    if (i < n && text[i] == u'$')
        ++i;
    qint64 col = 0;
    const qsizetype letters = i;
    while (i < n && isLatin(text[i])) {
        // Checking the bound after each letter keeps a long run of letters from overflowing. "XFD"
        // reaches exactly 16384 and is kept; "XFE" is refused.
        col = col * 26 + (text[i].toUpper().unicode() - u'A' + 1);
        if (col > MaxColumns)
            return std::nullopt;
        ++i;
    }
    if (i == letters)
        return std::nullopt;
    if (i < n && text[i] == u'$')
        ++i;
    qint64 row = 0;
    const qsizetype digits = i;
    while (i < n && isDigit(text[i])) {
        row = row * 10 + (text[i].unicode() - u'0');
        if (row > MaxRows)
            return std::nullopt;
        ++i;
    }
    // Refuses a name with no digits, a name with characters left after the digits, and row 0,
    // since row names start at 1.
    if (i == digits || i != n || row == 0)
        return std::nullopt;
    return CellPos{int(row - 1), int(col - 1)};
}

std::optional<CellRange> parseRangeName(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const auto first = parseCellName(text.left(colon));
    const auto last = parseCellName(text.mid(colon + 1));
    if (!first || !last)
        return std::nullopt;
    // The corners are kept as written, not put in order, so "D29:A1" has D29 as its first corner.
    return CellRange{*first, *last};
}

} // namespace tarvo::planning
