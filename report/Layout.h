#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// A printed document's layout as plain data, measured in millimetres: the
// page, the bands in printing order and the items of every band. Nothing
// here draws; the paginator turns a layout and its data into placed pages.
namespace tarvo::report {

struct FontDef
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;

    bool operator==(const FontDef &) const = default;
};

enum class Align { Left, Centre, Right };

// Where an item sits. x counts from the left edge of the printable area, y
// from the top of the item's band. A fixed box aligns its text inside. An
// item whose width follows its text (autoWidth) keeps its left edge at x,
// or, right-aligned, its right edge at x; `w` is then only the design width.
//
// Every text stays in its room and covers nothing else: the room is the
// fixed box, or for a text whose width follows it the band from x to the
// band's right edge (right-aligned: from the band's left edge to x), one box
// high. Where neighbours limit a text, or where it may wrap onto further
// lines below, the layout gives the room's edges (roomLeft, roomRight,
// roomBottom, in the band's millimetres). A text wider than its room wraps
// at blanks onto the lines the room's height holds and is cut to them; a
// word wider than the room is broken at its edge. A number (an amount, a
// code) is never cut: it keeps its alignment and is drawn at the largest
// smaller size that fits (not below MinPointSize), and only where even that
// size is too wide is it broken into lines. A text marked `shrink` is fitted
// like a number first and cut only where the smallest size is too wide.
struct Box
{
    static constexpr double NoEdge = -1.0e9;
    static constexpr double MinPointSize = 6.0;

    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
    bool autoWidth = false;
    Align align = Align::Left;
    double roomLeft = NoEdge;
    double roomRight = NoEdge;
    double roomBottom = NoEdge;
    bool shrink = false;

    // The same box with the room's left, right or bottom edge given.
    Box from(double left) const
    {
        Box b = *this;
        b.roomLeft = left;
        return b;
    }
    Box until(double right) const
    {
        Box b = *this;
        b.roomRight = right;
        return b;
    }
    Box down(double bottom) const
    {
        Box b = *this;
        b.roomBottom = bottom;
        return b;
    }
    // The same box for a text that is made smaller rather than cut.
    Box shrinking() const
    {
        Box b = *this;
        b.shrink = true;
        return b;
    }
};

// A fixed text.
struct Label
{
    QString text;
};
// A field of a data source: the current row's value, or for the driving
// source the row being printed. `format` is a display format of the
// data layer ("", "#.00", "shortdate", "dd mmm yyyy", "mmmm yyyy года.").
struct FieldText
{
    QString source;
    QString field;
    QString format;
};
// The sum of a field over every row of a source; an empty value counts as 0.
// Printed as a floating-point number in general format (up to 15
// significant digits); money values are added exactly before printing.
struct Sum
{
    QString source;
    QString field;
};
// An expression of the report: its text is computed by the document's
// holder and handed over in Env::expressions under `id`.
struct Expr
{
    QString id;
};
// The computer's date in the locale's short date form.
struct SysDate
{
};
// Shapes: a horizontal line from (x, y) to (x + w, y), a vertical one from
// (x, y) to (x, y + h), a rectangle outline.
struct HLine
{
};
struct VLine
{
};
struct Rect
{
};

using Content = std::variant<Label, FieldText, Sum, Expr, SysDate, HLine, VLine, Rect>;

struct Item
{
    Item() = default;
    Item(const QString &itemName, const Content &itemContent, const Box &itemBox, bool isFramed = false,
         bool isTransparent = false, const std::optional<FontDef> &itemFont = std::nullopt)
        : name(itemName), content(itemContent), box(itemBox), framed(isFramed), transparent(isTransparent),
          font(itemFont)
    {
    }

    QString name;
    Content content;
    Box box;
    bool framed = false;        // a thin black line on all four sides
    bool transparent = false;   // no white background: what lies beneath shows
    std::optional<FontDef> font;   // none: the report's font
};

enum class BandKind {
    Title,          // once, at the top of the first page
    ColumnHeader,   // below the title, and at the top of every further page
    Detail,         // once per row of the driving source
    Summary,        // once, after the last row
};

struct Band
{
    QString name;
    BandKind kind = BandKind::Title;
    double height = 0.0;
    bool topLine = false;      // a line along the top edge, full width
    bool bottomLine = false;   // a line along the bottom edge, full width
    QList<Item> items;
    double width = 0.0;        // 0: the printable width
};

struct PageSetup
{
    double paperWidth = 210.0;
    double paperHeight = 297.0;
    double marginLeft = 10.0;
    double marginTop = 10.0;
    double marginRight = 10.0;
    double marginBottom = 10.0;
    FontDef font;

    double printableWidth() const { return paperWidth - marginLeft - marginRight; }
};

struct Layout
{
    QString name;       // the report's own name: qrCheck, qrPP, qrNsp
    PageSetup page;
    // The source whose rows drive the detail band and fill the title's
    // fields; empty when no source drives the report.
    QString driver;
    QList<Band> bands;

    // The item of that name; null when there is none.
    const Item *item(const QString &name) const;
    // The band holding the item of that name; null when there is none.
    const Band *bandOf(const QString &itemName) const;
};

} // namespace tarvo::report
