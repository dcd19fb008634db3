#pragma once

#include <QString>

namespace tarvo::report {

struct PreparedDocument;

// The document as one HTML page: every page a sheet of paper size with its
// texts, lines and rectangles at their places in millimetres.
QString toHtml(const PreparedDocument &document);

} // namespace tarvo::report
