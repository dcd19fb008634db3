// What the user types into a planning cell, and the number formats.
//
// Input: a format byte, a locale byte, then the typed text. Properties:
// - entering the text, taking the cell's edit text and entering that again
//   gives the same cell: the same kind, number, text or formula, and format;
// - every format shows the cell's value without failing.

#include "planning/engine/Cell.h"
#include "planning/engine/CellInput.h"
#include "planning/engine/NumberFormat.h"
#include "planning/engine/Workbook.h"
#include "tests/fuzz/FuzzInput.h"

#include <QLocale>

#include <cmath>
#include <optional>

using namespace tarvo::planning;
using tarvo::fuzz::Input;

namespace {

const char *const Formats[] = {"", "0", "0.0", "0.00", "0%", "0.00%", "#,##0.00"};

QString describe(const Cell *cell, const CellStyle &style)
{
    if (!cell)
        return QStringLiteral("(empty) [%1]").arg(style.format);
    return QStringLiteral("kind %1 number %2 text «%3» [%4]")
        .arg(int(cell->kind))
        .arg(cell->number, 0, 'g', 17)
        .arg(cell->text, style.format);
}

bool sameCell(const Cell *a, const Cell *b)
{
    if (!a || !b)
        return !a == !b;
    if (a->kind != b->kind)
        return false;
    switch (a->kind) {
    case Cell::Kind::Number:
        return a->number == b->number;
    case Cell::Kind::Text:
    case Cell::Kind::Formula:
        return a->text == b->text;
    case Cell::Kind::Empty:
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const CellStyle style{QString::fromLatin1(Formats[in.pick(int(std::size(Formats)))]), false};
    const QLocale locale = (in.byte() & 1) ? QLocale(QLocale::English, QLocale::UnitedStates)
                                           : QLocale(QLocale::Russian, QLocale::Russia);
    const QString typed = in.rest();

    Workbook book;
    book.addSheet(QStringLiteral("Лист1"));
    const CellRef first{0, 0, 0};
    const CellRef second{0, 0, 1};
    book.setStyle(first, style);
    const bool firstAccepted = !enterInput(book, first, typed, locale).has_value();
    // A copy: entering the second cell may move the first one in memory.
    const std::optional<Cell> entered = book.cell(first) ? std::optional(*book.cell(first)) : std::nullopt;
    const Cell *cell = entered ? &*entered : nullptr;
    const CellStyle shownStyle = book.style(first);
    for (const char *format : Formats)
        NumberFormat(QString::fromLatin1(format)).display(book.value(first), locale);
    if (!firstAccepted)
        return 0;

    // A number whose per cent leaves the range of numbers has no edit text
    // under a percent format that reads back; that is the percent format's
    // own concern and is checked with it.
    if (cell && cell->kind == Cell::Kind::Number && NumberFormat(shownStyle.format).isPercent()
        && !std::isfinite(cell->number * 100.0))
        return 0;

    const QString edit = CellInput::editText(cell, shownStyle, locale);
    book.setStyle(second, shownStyle);
    TARVO_FUZZ_CHECK(!enterInput(book, second, edit, locale).has_value(),
                     QStringLiteral("«%1» edits as «%2», which is refused").arg(typed, edit));
    TARVO_FUZZ_CHECK(sameCell(cell, book.cell(second)) && book.style(second) == shownStyle,
                     QStringLiteral("«%1» gives %2, its edit text «%3» gives %4")
                         .arg(typed, describe(cell, shownStyle), edit, describe(book.cell(second), book.style(second))));
    return 0;
}
