/*
 * Builds export rows section by section. Each text primitive's non-blank lines become pieces, with
 * left and right measured from the left margin. The pieces are sorted by top, grouped into rows,
 * and each row is ordered left to right. A row never joins pieces of two sections.
 */
#include "report/TextRows.h"

#include "report/Document.h"

#include <algorithm>

namespace tarvo::report {

namespace {

// A piece with its line's top in mm, kept only for sorting and grouping.
struct Placed
{
    double top;
    TextPiece piece;
};

} // namespace

QList<TextRow> textRows(const PreparedDocument &document, double tolerance)
{
    QList<TextRow> rows;
    for (const Section &section : document.sections) {
        const QList<Primitive> &items = document.pages[section.page].items;
        QList<Placed> placed;
        for (int i = section.first; i < section.first + section.count; ++i) {
            const Primitive &p = items[i];
            if (p.kind != Primitive::Kind::Text)
                continue;
            for (int l = 0; l < p.lines.size(); ++l) {
                if (p.lines[l].trimmed().isEmpty())
                    continue;
                const double left = p.lineLeft(l) - document.marginLeft;
                placed << Placed{p.lineTop(l), TextPiece{p.lines[l], left, left + p.lineWidths.value(l), p.align}};
            }
        }
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed &a, const Placed &b) { return a.top < b.top; });
        qsizetype at = 0;
        while (at < placed.size()) {
            TextRow row{section.page, placed[at].top, {}};
            // Tolerance is measured from the row's first top, not the previous one: with 2 mm,
            // tops 10, 11.5 and 12 form one row, and 12.5 starts the next.
            while (at < placed.size() && placed[at].top - row.top <= tolerance)
                row.pieces << placed[at++].piece;
            std::stable_sort(row.pieces.begin(), row.pieces.end(),
                             [](const TextPiece &a, const TextPiece &b) { return a.left < b.left; });
            rows << row;
        }
    }
    return rows;
}

} // namespace tarvo::report
