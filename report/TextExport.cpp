/*
 * Turns a prepared document's text rows, as grouped by textRows, into plain text on a character
 * grid or into CSV records. Plain text maps millimetres to columns at 12 per inch and to lines at
 * 6 per inch, pushes a piece right when it would touch the one before, and separates pages with a
 * form feed. CSV ignores position and joins each row's pieces in order.
 */
#include "report/TextExport.h"

#include "report/Document.h"
#include "report/TextRows.h"

#include <cmath>

namespace tarvo::report {

namespace {

constexpr double CharWidthMm = 25.4 / 12.0;
constexpr double LineHeightMm = 25.4 / 6.0;

// Rounds to the nearest column, never below 0: 50 mm / 2.1167 is about 23.6, giving column 24.
int column(double mm)
{
    return qMax(0, int(std::lround(mm / CharWidthMm)));
}

QString rowText(const TextRow &row)
{
    QString line;
    for (const TextPiece &piece : row.pieces) {
        int at = column(piece.left);
        if (piece.align == Align::Right)
            at = column(piece.right) - int(piece.text.size());
        else if (piece.align == Align::Centre)
            at = column((piece.left + piece.right) / 2.0) - int(piece.text.size()) / 2;
        // Pieces never overlap: at least one blank after the previous one.
        const int earliest = line.isEmpty() ? 0 : int(line.size()) + 1;
        // Example: a piece wanting column 5 after a line of 8 characters starts at column 9.
        at = qMax(at, earliest);
        line += QString(at - line.size(), QLatin1Char(' '));
        line += piece.text;
    }
    return line;
}

QString csvField(const QString &text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString toPlainText(const PreparedDocument &document)
{
    QString out;
    int page = -1;
    double lastTop = 0.0;
    for (const TextRow &row : textRows(document)) {
        if (row.page != page) {
            if (page >= 0)
                out += QLatin1Char('\f');
            page = row.page;
            lastTop = row.top;
        } else {
            // Whole empty lines of the gap; rows closer than two lines follow
            // each other directly.
            const int gap = int(std::floor((row.top - lastTop) / LineHeightMm + 0.01)) - 1;
            for (int i = 0; i < gap; ++i)
                out += QLatin1Char('\n');
            lastTop = row.top;
        }
        out += rowText(row);
        out += QLatin1Char('\n');
    }
    return out;
}

QString toCsv(const PreparedDocument &document, QChar separator)
{
    QString out;
    for (const TextRow &row : textRows(document)) {
        QStringList fields;
        for (const TextPiece &piece : row.pieces)
            fields << csvField(piece.text, separator);
        out += fields.join(separator);
        out += QLatin1String("\r\n");
    }
    return out;
}

} // namespace tarvo::report
