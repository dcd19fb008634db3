/*
 * Copies a block of cells to the clipboard in two forms and turns clipboard data back into a list
 * of cell states to write. copy() stores tab-separated displayed values for other programs, and a
 * JSON object of raw contents and styles whose cell offsets are relative to the block's top-left
 * corner. paste() prefers that JSON form: it moves formulas with the paste and, for a cut, also
 * empties the source cells. Otherwise it reads plain text line by line and field by field through
 * CellInput. The caller owns the returned QMimeData and applies the returned states.
 */
#include "planning/ui/CellClipboard.h"

#include "planning/engine/CellInput.h"
#include "planning/engine/NumberFormat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSet>

namespace tarvo::planning {

const char *const CellClipboard::MimeType = "application/x-tarvo-planning-cells";

namespace {

// Cells pasted from elsewhere beyond this many are not taken.
constexpr qsizetype MaxPastedCells = 100000;

// The name of each kind in the JSON form; kindOf() reads these names back, and any unknown name
// reads as Empty.
QString kindName(Cell::Kind kind)
{
    switch (kind) {
    case Cell::Kind::Number: return QStringLiteral("number");
    case Cell::Kind::Text: return QStringLiteral("text");
    case Cell::Kind::Formula: return QStringLiteral("formula");
    case Cell::Kind::Empty: break;
    }
    return QStringLiteral("empty");
}

Cell::Kind kindOf(const QString &name)
{
    if (name == u"number")
        return Cell::Kind::Number;
    if (name == u"text")
        return Cell::Kind::Text;
    if (name == u"formula")
        return Cell::Kind::Formula;
    return Cell::Kind::Empty;
}

// Whether the cell lies within the sheet's row and column limits; targets outside them are dropped
// when pasting.
bool fits(const CellRef &ref)
{
    return ref.row >= 0 && ref.row < MaxRows && ref.col >= 0 && ref.col < MaxColumns;
}

} // namespace

QMimeData *CellClipboard::copy(const WorkbookDocument &document, int sheet, const CellRange &cells, bool cut,
                               const QLocale &locale)
{
    const Workbook &book = document.book();
    QStringList lines;
    QJsonArray contents;
    // Fills the text rows and the JSON cells in one pass, row by row and then column by column.
    for (int r = cells.first.row; r <= cells.last.row; ++r) {
        QStringList fields;
        for (int c = cells.first.col; c <= cells.last.col; ++c) {
            const CellRef ref{sheet, r, c};
            const CellStyle style = book.style(ref);
            // The text form carries the values as displayed with each cell's number format, not
            // the formulas.
            fields << NumberFormat(style.format).display(book.value(ref), locale);
            const CellContent content = book.content(ref);
            // Offsets from the block's corner, so paste() can place each cell at any anchor.
            QJsonObject cell{{QStringLiteral("row"), r - cells.first.row},
                             {QStringLiteral("col"), c - cells.first.col},
                             {QStringLiteral("kind"), kindName(content.kind)},
                             {QStringLiteral("number"), content.number},
                             {QStringLiteral("text"), content.text},
                             {QStringLiteral("format"), style.format},
                             {QStringLiteral("bold"), style.bold}};
            contents.append(cell);
        }
        lines << fields.join(u'\t');
    }
    // The origin sheet and corner let paste() relocate formulas and empty the cut cells; rows and
    // cols give the cut area.
    QJsonObject root{{QStringLiteral("sheet"), sheet},
                     {QStringLiteral("row"), cells.first.row},
                     {QStringLiteral("col"), cells.first.col},
                     {QStringLiteral("rows"), cells.last.row - cells.first.row + 1},
                     {QStringLiteral("cols"), cells.last.col - cells.first.col + 1},
                     {QStringLiteral("cut"), cut},
                     {QStringLiteral("cells"), contents}};
    auto *data = new QMimeData;
    // Rows end in CRLF, including the last row; paste() drops that final line end so it does not
    // add an empty row.
    const QString text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    data->setText(text);
    data->setData(QString::fromLatin1(MimeType), QJsonDocument(root).toJson(QJsonDocument::Compact));
    return data;
}

bool CellClipboard::isCut(const QMimeData &data)
{
    if (!data.hasFormat(QString::fromLatin1(MimeType)))
        return false;
    // Data without this program's format never counts as a cut.
    return QJsonDocument::fromJson(data.data(QString::fromLatin1(MimeType))).object().value(QStringLiteral("cut")).toBool();
}

QList<CellState> CellClipboard::paste(const WorkbookDocument &document, const QMimeData &data, const CellRef &at,
                                      const QLocale &locale)
{
    const Workbook &book = document.book();
    QList<CellState> out;
    // The program's own format comes first, so copied formulas and styles survive instead of only
    // their displayed values.
    if (data.hasFormat(QString::fromLatin1(MimeType))) {
        const QJsonObject root = QJsonDocument::fromJson(data.data(QString::fromLatin1(MimeType))).object();
        const int sheet = root.value(QStringLiteral("sheet")).toInt();
        const int row = root.value(QStringLiteral("row")).toInt();
        const int col = root.value(QStringLiteral("col")).toInt();
        const bool cut = root.value(QStringLiteral("cut")).toBool();
        // A source sheet that no longer exists yields nothing to paste.
        if (sheet < 0 || sheet >= book.sheetCount())
            return out;
        QSet<CellRef> targets;
        for (const QJsonValue &v : root.value(QStringLiteral("cells")).toArray()) {
            const QJsonObject cell = v.toObject();
            const int r = cell.value(QStringLiteral("row")).toInt();
            const int c = cell.value(QStringLiteral("col")).toInt();
            const CellRef from{sheet, row + r, col + c};
            // The target is the paste anchor plus the cell's offset: with the anchor at C5, offset
            // (1, 2) lands on row 6, column E.
            const CellRef to{at.sheet, at.row + r, at.col + c};
            if (!fits(to))
                continue;
            CellState state{to,
                            {kindOf(cell.value(QStringLiteral("kind")).toString()),
                             cell.value(QStringLiteral("number")).toDouble(),
                             cell.value(QStringLiteral("text")).toString()},
                            {cell.value(QStringLiteral("format")).toString(),
                             cell.value(QStringLiteral("bold")).toBool()}};
            if (state.content.kind == Cell::Kind::Formula) {
                // Cut cells keep pointing where they pointed; copied ones
                // move their relative references with the paste.
                const CellRef movedTo = cut ? CellRef{to.sheet, from.row, from.col} : to;
                // For a cut, the target's row and column are the source's own, so relative
                // references do not shift; only the sheet changes, and a different sheet pins
                // unnamed references to the source sheet.
                const auto moved = book.relocatedFormula(state.content.text, from, movedTo);
                // A formula that can no longer be read keeps its text unchanged.
                if (const auto *formula = std::get_if<QString>(&moved))
                    state.content.text = *formula;
            }
            targets.insert(to);
            out.append(state);
        }
        // For a cut, the source block is emptied except for cells the paste itself overwrites. For
        // example, cutting A1:A2 and pasting at A2 on the same sheet empties only A1.
        if (cut) {
            const int rows = root.value(QStringLiteral("rows")).toInt();
            const int cols = root.value(QStringLiteral("cols")).toInt();
            QList<CellState> emptied;
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < cols; ++c) {
                    const CellRef from{sheet, row + r, col + c};
                    if (!targets.contains(from))
                        emptied.append({from, {}, {}});
                }
            }
            // The emptied cells are placed before the pasted ones in the result.
            out = emptied + out;
        }
        return out;
    }
    if (!data.hasText())
        return out;
    QString text = data.text();
    // Windows and old Mac line ends are both turned into "\n" before splitting.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    const QStringList lines = text.split(u'\n');
    for (qsizetype r = 0; r < lines.size(); ++r) {
        const QStringList fields = lines[r].split(u'\t');
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const CellRef to{at.sheet, at.row + int(r), at.col + int(c)};
            // The cell count limit applies to every field, whether or not it fits on the sheet;
            // fields past it are dropped.
            if (!fits(to) || out.size() >= MaxPastedCells)
                continue;
            const CellInput input = CellInput::read(fields[c], locale);
            // A pasted field keeps the target cell's existing style.
            CellState state{to, {input.kind, input.number, input.text}, book.style(to)};
            // A number typed with a percent sign gets a percent format, but only when the cell's
            // format is General.
            if (input.kind == Cell::Kind::Number && input.percent && NumberFormat(state.style.format).isGeneral())
                state.style.format = QStringLiteral("0.00%");
            out.append(state);
        }
    }
    return out;
}

} // namespace tarvo::planning
