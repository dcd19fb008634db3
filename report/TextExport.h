#pragma once

#include <QChar>
#include <QString>

namespace tarvo::report {

struct PreparedDocument;

// The document as plain text: one line per row of printed text, each piece
// at the character column of its place on the page (12 characters to the
// inch), blank lines for the vertical gaps (6 lines to the inch), a form
// feed between pages.
QString toPlainText(const PreparedDocument &document);

// The document as comma-separated text: one record per row of printed text,
// its pieces left to right; a piece holding the separator, a quote or a line
// break is quoted, quotes doubled.
QString toCsv(const PreparedDocument &document, QChar separator = QLatin1Char(','));

} // namespace tarvo::report
