/*
 * Writes a Workbook to an .xlsx file with libxlsxwriter, then hands the result to the program's
 * file writer. The book is first built as book.xlsx in a temporary folder. writeXlsx adds the
 * sheets in order, and writeSheet sets each sheet's columns, print area and cells. writeCell picks
 * the library call for each cell's kind, and Formats supplies one shared format per style.
 * addTextBoxes then rewrites that file, and exportWorkbookXlsx reads its bytes and passes them to
 * files::write. Every failure becomes a Russian reason, which fail turns into a WorkbookError
 * naming the destination path.
 */
#include "planning/XlsxExport.h"
#include "planning/WorkbookError.h"

#include "planning/NumericLocaleGuard.h"
#include "planning/PlanningWorkbook.h"
#include "planning/XlsxTextBoxes.h"
#include "planning/engine/Workbook.h"

#include "data/OutputFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QHash>

#include <xlsxwriter.h>

namespace tarvo::planning {

namespace {

// Every format made by Formats gets this font and the size below, so each written cell, blank or
// not, shows in it.
constexpr char FontName[] = "Arial Cyr";
constexpr double FontSize = 10;

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    throw WorkbookError(QStringLiteral("Не удалось сохранить книгу в файл «%1»: %2").arg(path, reason));
}

// Turns a library error into a reason for the user. Three codes get their own wording, and any
// other code is shown through the library's own text for it.
QString reasonOf(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("не хватает памяти.");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("файл нельзя создать: нет такой папки или нет прав на запись.");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("нельзя создать временный файл.");
    default:
        return QStringLiteral("ошибка записи (%1).").arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

// One cell format per distinct style, all in the workbook's font.
class Formats
{
public:
    // The formats belong to this library workbook, so a Formats object is only usable while that
    // workbook is open.
    explicit Formats(lxw_workbook *book) : m_book(book) {}

    lxw_format *of(const CellStyle &style)
    {
        // The key joins the number format with the bold flag: "0.00%" bold gives "0.00%|b", plain
        // "0.00%|", and the general format non-bold gives "|". Equal styles therefore share one
        // format.
        const QString key = style.format + (style.bold ? QStringLiteral("|b") : QStringLiteral("|"));
        if (lxw_format *f = m_formats.value(key))
            return f;
        lxw_format *f = workbook_add_format(m_book);
        format_set_font_name(f, FontName);
        format_set_font_size(f, FontSize);
        // An empty format string leaves the library's general number format in place.
        if (!style.format.isEmpty())
            format_set_num_format(f, style.format.toUtf8().constData());
        if (style.bold)
            format_set_bold(f);
        m_formats.insert(key, f);
        return f;
    }

private:
    lxw_workbook *m_book;
    QHash<QString, lxw_format *> m_formats;
};

// A position with no Cell still gets a blank written with its format, so styled empty cells keep
// their style in the file.
lxw_error writeCell(lxw_worksheet *sheet, const Workbook &book, const CellRef &ref, lxw_format *format,
                    const XlsxOptions &options)
{
    const Cell *cell = book.cell(ref);
    const auto row = lxw_row_t(ref.row);
    const auto col = lxw_col_t(ref.col);
    if (!cell)
        return worksheet_write_blank(sheet, row, col, format);
    switch (cell->kind) {
    case Cell::Kind::Empty:
        return worksheet_write_blank(sheet, row, col, format);
    case Cell::Kind::Number:
        return worksheet_write_number(sheet, row, col, cell->number, format);
    case Cell::Kind::Text:
        return worksheet_write_string(sheet, row, col, cell->text.toUtf8().constData(), format);
    case Cell::Kind::Formula: {
        const QByteArray formula = book.formulaText(ref).toUtf8();
        // Cached results are stored only when the option asks for them and the value is a number
        // or a text.
        if (options.cachedResults && cell->value.isNumber())
            return worksheet_write_formula_num(sheet, row, col, formula.constData(), format, cell->value.number());
        if (options.cachedResults && cell->value.isText())
            return worksheet_write_formula_str(sheet, row, col, formula.constData(), format,
                                               cell->value.text().toUtf8().constData());
        // No result (or an error or a truth value, which the library cannot
        // store as a result): an empty one makes the reader compute it.
        return worksheet_write_formula_str(sheet, row, col, formula.constData(), format, "");
    }
    }
    // Reached only if kind holds a value outside the four cases above.
    return LXW_NO_ERROR;
}

// Writes column widths, then hidden columns, then the print area, then the cells. The first
// library error stops the sheet and is returned.
lxw_error writeSheet(lxw_worksheet *sheet, const Workbook &book, int index, Formats &formats,
                     const XlsxOptions &options)
{
    const SheetLayout &layout = book.layout(index);
    for (auto it = layout.columnWidths.cbegin(); it != layout.columnWidths.cend(); ++it) {
        // Hidden columns are skipped here because the loop below sets them with the hidden option,
        // taking their width from book.columnWidth.
        if (layout.hiddenColumns.contains(it.key()))
            continue;
        if (lxw_error e = worksheet_set_column(sheet, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(), nullptr))
            return e;
    }
    for (int col : layout.hiddenColumns) {
        lxw_row_col_options hidden{};
        hidden.hidden = 1;
        if (lxw_error e = worksheet_set_column_opt(sheet, lxw_col_t(col), lxw_col_t(col),
                                                   book.columnWidth(index, col), nullptr, &hidden))
            return e;
    }
    if (layout.printArea) {
        const CellRange &area = *layout.printArea;
        if (lxw_error e = worksheet_print_area(sheet, lxw_row_t(area.first.row), lxw_col_t(area.first.col),
                                               lxw_row_t(area.last.row), lxw_col_t(area.last.col)))
            return e;
    }
    // Filled cells, and empty ones that carry a style.
    QList<CellPos> cells = book.usedCells(index);
    // A styled position is added only when book.cell finds no cell there, so each is written as a
    // blank that carries its format.
    for (auto it = layout.styles.cbegin(); it != layout.styles.cend(); ++it) {
        if (!book.cell({index, it.key().row, it.key().col}))
            cells.append(it.key());
    }
    for (const CellPos &pos : cells) {
        const CellRef ref{index, pos.row, pos.col};
        if (lxw_error e = writeCell(sheet, book, ref, formats.of(book.style(ref)), options))
            return e;
    }
    return LXW_NO_ERROR;
}

// Writes the workbook to `file`; returns the reason of a failure.
QString writeXlsx(const Workbook &book, const QString &file, const XlsxOptions &options)
{
    // The library writes numbers with printf: full stops in every locale.
    const NumericLocaleGuard numbers;
    // Zeroed options leave the library at its defaults.
    lxw_workbook_options fileOptions{};
    lxw_workbook *out = workbook_new_opt(QFile::encodeName(file).constData(), &fileOptions);
    // A null workbook is reported as a lack of memory.
    if (!out)
        return QStringLiteral("не хватает памяти.");
    Formats formats(out);
    lxw_error error = LXW_NO_ERROR;
    // The loop stops at the first error, but the workbook is still closed below.
    for (int i = 0; i < book.sheetCount() && !error; ++i) {
        lxw_worksheet *sheet = workbook_add_worksheet(out, book.sheetName(i).toUtf8().constData());
        if (!sheet) {
            // The workbook is closed before returning so that the library releases it.
            workbook_close(out);
            return QStringLiteral("недопустимое имя листа «%1».").arg(book.sheetName(i));
        }
        error = writeSheet(sheet, book, i, formats, options);
        if (i == book.activeSheet())
            worksheet_activate(sheet);
    }
    // The workbook is closed in every case. A writing error outranks a closing error when both
    // occur.
    const lxw_error closed = workbook_close(out);
    if (error || closed)
        return reasonOf(error ? error : closed);
    // The library cannot place text boxes: they go into the file afterwards.
    return addTextBoxes(book, file);
}

} // namespace

// A book with no sheets is refused before anything is made.
void exportWorkbookXlsx(const Workbook &book, const QString &path, const XlsxOptions &options)
{
    if (book.sheetCount() == 0)
        fail(path, QStringLiteral("в книге нет листов."));
    // The book is made in a folder of its own and then written through the
    // program's one way of writing files: never over a store, atomically.
    QString reason = files::refusal(path);
    // A refusal from files::refusal is raised before any file is built.
    if (!reason.isEmpty())
        fail(path, reason);
    // The folder and the book.xlsx made in it are removed when this scope ends.
    const QTemporaryDir folder;
    if (!folder.isValid())
        fail(path, reasonOf(LXW_ERROR_CREATING_TMPFILE));
    const QString made = folder.filePath(QStringLiteral("book.xlsx"));
    reason = writeXlsx(book, made, options);
    QFile file(made);
    // The file is read only after addTextBoxes has rewritten it.
    if (reason.isEmpty() && !file.open(QIODevice::ReadOnly))
        reason = reasonOf(LXW_ERROR_CREATING_TMPFILE);
    if (reason.isEmpty())
        reason = files::write(path, file.readAll());
    if (!reason.isEmpty())
        fail(path, reason);
}

// Exports a freshly made planning workbook with the default options, so cached results are stored.
void exportPlanningWorkbookXlsx(const QString &path)
{
    exportWorkbookXlsx(makePlanningWorkbook(), path);
}

} // namespace tarvo::planning
