#pragma once

class QPainter;

namespace tarvo::report {

struct PreparedDocument;

// Draws one page of a prepared document. The painter's coordinates must be
// tenths of a point (1/720 inch, TextMeasurer::UnitsPerInch) from the
// paper's top-left corner; the caller scales it to its device once. Texts
// are drawn in layout order, each on its white background unless it is
// transparent; lines, rectangles and frames are drawn over them.
class PagePainter
{
public:
    static void paint(const PreparedDocument &document, int page, QPainter &painter);
};

} // namespace tarvo::report
