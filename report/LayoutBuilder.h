#pragma once

#include "report/Layout.h"

// Short forms for writing a document's items as a table, one line per item,
// in the millimetres of the document's design.
namespace tarvo::report::build {

inline Content label(const QString &text) { return Label{text}; }
inline Content field(const QString &source, const QString &name, const QString &format = {})
{
    return FieldText{source, name, format};
}
inline Content sum(const QString &source, const QString &name) { return Sum{source, name}; }
inline Content expr(const QString &id) { return Expr{id}; }
inline Content sysDate() { return SysDate{}; }

// A text whose width follows it, its left edge at x.
inline Box at(double x, double y, double h, double designWidth = 0.0)
{
    return Box{x, y, designWidth, h, true, Align::Left};
}
// A right-aligned text whose width follows it, its right edge at `right`.
inline Box rightAt(double right, double y, double h)
{
    return Box{right, y, 0.0, h, true, Align::Right};
}
// A fixed box from x1 to x2.
inline Box span(double x1, double x2, double y, double h, Align align = Align::Left)
{
    return Box{x1, y, x2 - x1, h, false, align};
}
// A fixed box given by its left edge and width.
inline Box sized(double x, double y, double w, double h, Align align = Align::Left)
{
    return Box{x, y, w, h, false, align};
}

// Shapes: (x1..x2 at y), (x at y1..y2), the outline x1..x2 by y1..y2.
inline Item hline(const QString &name, double y, double x1, double x2)
{
    return Item{name, HLine{}, Box{x1, y, x2 - x1, 0.0, false, Align::Left}};
}
inline Item vline(const QString &name, double x, double y1, double y2)
{
    return Item{name, VLine{}, Box{x, y1, 0.0, y2 - y1, false, Align::Left}};
}
inline Item rect(const QString &name, double x1, double x2, double y1, double y2)
{
    return Item{name, Rect{}, Box{x1, y1, x2 - x1, y2 - y1, false, Align::Left}};
}

inline FontDef font(const QString &family, double pointSize, bool bold = false)
{
    return FontDef{family, pointSize, bold};
}

} // namespace tarvo::report::build
