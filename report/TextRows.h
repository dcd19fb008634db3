#pragma once

#include "report/Layout.h"

#include <QList>
#include <QString>

namespace tarvo::report {

struct PreparedDocument;

// The printed texts of a document arranged as lines of text, for the plain
// text and comma-separated exports: every band's text lines grouped into
// rows by their height on the page, each row's pieces ordered left to right.
struct TextPiece
{
    QString text;
    double left = 0.0;    // mm from the printable area's left edge
    double right = 0.0;
    Align align = Align::Left;
};

struct TextRow
{
    int page = 0;
    double top = 0.0;     // mm from the paper's top edge
    QList<TextPiece> pieces;
};

// Rows in printing order; a band's pieces whose tops lie within `tolerance`
// mm of a row's first piece join that row.
QList<TextRow> textRows(const PreparedDocument &document, double tolerance = 2.0);

} // namespace tarvo::report
