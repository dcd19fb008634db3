/*
 * Runs pagination in one pass. A Run copies paper data into a fresh PreparedDocument, resolves the
 * driving source, then take() places the title, column header, detail rows and summary in that
 * order, moving the cursor m_y down the page. Each placed band records a Section naming its page
 * and the slice of primitives it produced. placeItem turns items into lines, rectangles or text,
 * whose text comes from labels, fields, sums, expressions or the date and is fitted by
 * textfit::fit. Run keeps references to layout, environment and measurer, so they must outlive it.
 */
#include "report/Paginator.h"

#include "data/Formats.h"
#include "data/Money.h"
#include "report/ReportError.h"
#include "report/RowSource.h"
#include "report/TextFit.h"
#include "report/TextMeasurer.h"
#include "report/ValueText.h"

namespace tarvo::report {

namespace {

// Slack in fits(): a band ending on the bottom margin up to rounding error still counts as
// fitting.
constexpr double Epsilon = 1e-6;
// How far a framed box's text keeps from the frame's line (its half width
// and as much again).
constexpr double FrameInset = 0.2;

// Merges the lambdas in placeItem into one visitor for std::visit; the deduction guide lets
// Overloaded{...} take its bases from them.
template <class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

class Run
{
public:
    // Only paper size and left margin go into the document; a named driving source missing from
    // Env throws ReportError here, before any page exists.
    Run(const Layout &layout, const Env &env, const TextMeasurer &measurer)
        : m_layout(layout), m_env(env), m_measurer(measurer)
    {
        m_doc.name = layout.name;
        m_doc.paperWidth = layout.page.paperWidth;
        m_doc.paperHeight = layout.page.paperHeight;
        m_doc.marginLeft = layout.page.marginLeft;
        if (!layout.driver.isEmpty())
            m_driver = source(layout.driver);
    }

    PreparedDocument take()
    {
        const Band *title = band(BandKind::Title);
        const Band *header = band(BandKind::ColumnHeader);
        const Band *detail = band(BandKind::Detail);
        const Band *summary = band(BandKind::Summary);
        // Without a driving source, or with no rows, there are no detail rows and title and header
        // get row -1, so driver fields in them print empty.
        const int rows = m_driver ? m_driver->rowCount() : 0;
        const int firstRow = rows > 0 ? 0 : -1;

        newPage();
        if (title)
            place(*title, firstRow);
        if (header)
            place(*header, firstRow);
        if (detail) {
            for (int row = 0; row < rows; ++row) {
                // Fit is checked before each row: on 297 mm paper with a 10 mm bottom margin the
                // bottom is 287, so at m_y 270 a 20 mm row starts a new page, where the header
                // repeats with that row.
                if (!fits(*detail))
                    continueOnNewPage(header, row);
                place(*detail, row);
            }
        }
        if (summary) {
            // The summary gets the last row, e.g. row 2 of 3, or -1 when there are none.
            if (!fits(*summary))
                continueOnNewPage(header, rows - 1);
            place(*summary, rows - 1);
        }
        return std::move(m_doc);
    }

private:
    // The first band of that kind; take() asks once per kind, so further bands of the same kind
    // are not printed.
    const Band *band(BandKind kind) const
    {
        for (const Band &b : m_layout.bands) {
            if (b.kind == kind)
                return &b;
        }
        return nullptr;
    }

    const RowSource *source(const QString &name) const
    {
        const RowSource *s = m_env.sources.value(name);
        if (!s)
            throw ReportError(QStringLiteral("Отчету «%1» не передан источник данных «%2».")
                                  .arg(m_layout.name, name));
        return s;
    }

    double bottom() const { return m_layout.page.paperHeight - m_layout.page.marginBottom; }
    bool fits(const Band &b) const { return m_y + b.height <= bottom() + Epsilon; }

    void newPage()
    {
        m_doc.pages.append(Page{});
        m_y = m_layout.page.marginTop;
    }

    void continueOnNewPage(const Band *header, int row)
    {
        newPage();
        if (header)
            place(*header, row);
    }

    // Appends to the last page the top line, each item Env prints, then the bottom line, and
    // records a Section with the page index, the first primitive's index and their count, so a
    // band's primitives can be found again.
    void place(const Band &b, int row)
    {
        Page &page = m_doc.pages.last();
        Section section{b.name, b.kind, int(m_doc.pages.size()) - 1, int(page.items.size()), 0, row};
        const double left = m_layout.page.marginLeft;
        // A width of 0 means the printable width, e.g. 210 - 10 - 10 = 190 mm.
        const double width = b.width > 0.0 ? b.width : m_layout.page.printableWidth();
        if (b.topLine)
            page.items << line(b.name, QRectF(left, m_y, width, 0.0));
        for (const Item &item : b.items) {
            if (m_env.prints(item.name))
                page.items << placeItem(item, left, m_y, width, row);
        }
        if (b.bottomLine)
            page.items << line(b.name, QRectF(left, m_y + b.height, width, 0.0));
        section.count = int(page.items.size()) - section.first;
        m_doc.sections << section;
        // The cursor moves by the band's design height only; a text that grew taller than its box
        // does not push the next band down.
        m_y += b.height;
    }

    static Primitive line(const QString &name, const QRectF &rect)
    {
        Primitive p;
        p.kind = Primitive::Kind::Line;
        p.name = name;
        p.rect = rect;
        return p;
    }

    Primitive placeItem(const Item &item, double left, double top, double bandWidth, int row) const
    {
        // Item boxes are band-relative, so they are shifted by the left margin and the band's top
        // on the page.
        const QRectF box(left + item.box.x, top + item.box.y, item.box.w, item.box.h);
        return std::visit(
            Overloaded{
                [&](const HLine &) { return line(item.name, QRectF(box.left(), box.top(), box.width(), 0.0)); },
                [&](const VLine &) { return line(item.name, QRectF(box.left(), box.top(), 0.0, box.height())); },
                [&](const Rect &) {
                    Primitive p;
                    p.kind = Primitive::Kind::Rect;
                    p.name = item.name;
                    p.rect = box;
                    return p;
                },
                [&](const auto &content) {
                    return placeText(item, box, left, top, bandWidth, textOf(content, row));
                },
            },
            item.content);
    }

    Primitive placeText(const Item &item, const QRectF &box, double left, double top, double bandWidth,
                        const QString &text) const
    {
        Primitive p;
        p.kind = Primitive::Kind::Text;
        p.name = item.name;
        p.align = item.box.align;
        p.framed = item.framed;
        p.transparent = item.transparent;

        // The room, on the page: the box, or for a text whose width follows
        // it the band beside its anchor, unless the layout gives its edges.
        const Box &b = item.box;
        // Example: with left margin 10 and band width 190, a left-aligned autoWidth text at x 20
        // has room 30..200; a right-aligned one at x 150 has room 10..160.
        double roomLeft = b.autoWidth ? (b.align == Align::Right ? left : box.left()) : box.left();
        double roomRight = b.autoWidth ? (b.align == Align::Right ? box.left() : left + bandWidth) : box.right();
        double roomBottom = box.bottom();
        if (b.roomLeft != Box::NoEdge)
            roomLeft = left + b.roomLeft;
        if (b.roomRight != Box::NoEdge)
            roomRight = left + b.roomRight;
        if (b.roomBottom != Box::NoEdge)
            roomBottom = top + b.roomBottom;
        if (item.framed) {
            // Clear of the frame's own line.
            roomLeft += FrameInset;
            roomRight -= FrameInset;
        }
        // Where the text is anchored, and how wide it may grow from there.
        double width = 0.0;
        double anchor = 0.0;
        // A fixed box's text is anchored at its edge but not outside the room, so a frame's inset
        // moves it in; centred text gets twice its nearer distance, e.g. anchor 100 in room
        // 60..120 gets 40 mm.
        switch (b.align) {
        case Align::Left:
            anchor = b.autoWidth ? box.left() : qMax(box.left(), roomLeft);
            width = roomRight - anchor;
            break;
        case Align::Right:
            anchor = b.autoWidth ? box.left() : qMin(box.right(), roomRight);
            width = anchor - roomLeft;
            break;
        case Align::Centre:
            anchor = box.center().x();
            width = 2.0 * qMin(anchor - roomLeft, roomRight - anchor);
            break;
        }
        // A negative width, from an anchor outside its room, is passed as 0; the height runs from
        // the box top to roomBottom.
        const textfit::Fitted fitted = textfit::fit(text, item.font.value_or(m_layout.page.font), qMax(0.0, width),
                                                    roomBottom - box.top(), b.shrink, m_measurer);
        p.font = fitted.font;
        p.lines = fitted.lines;
        p.lineHeight = m_measurer.lineHeight(p.font);
        p.lineSpacing = m_measurer.lineSpacing(p.font);
        double widest = 0.0;
        for (const QString &l : std::as_const(p.lines)) {
            const double w = m_measurer.width(p.font, l);
            p.lineWidths << w;
            widest = qMax(widest, w);
        }
        const FontDef &layoutFont = item.font.value_or(m_layout.page.font);
        // A single line drawn smaller than its design font is moved down by the difference in
        // ascent, keeping its baseline where the design size puts it.
        if (p.lines.size() == 1 && p.font.pointSize < layoutFont.pointSize)
            p.lead = m_measurer.ascent(layoutFont) - m_measurer.ascent(p.font);
        const double height =
            p.lines.isEmpty() ? 0.0 : p.lead + p.lineHeight + (p.lines.size() - 1) * p.lineSpacing;

        // What the text takes, at its anchor.
        QRectF extent(anchor, box.top(), widest, qMax(box.height(), height));
        if (b.align == Align::Right)
            extent.moveRight(anchor);
        else if (b.align == Align::Centre)
            extent.moveLeft(anchor - widest / 2.0);
        // Example: an unframed left-aligned box 30..80 holding a 60 mm text gets rect 30..90; its
        // height is never less than the box's.
        if (b.autoWidth) {
            p.rect = extent;
        } else if (item.framed) {
            // A frame keeps its size whatever the text.
            p.rect = box;
        } else {
            // A box keeps its place; it grows into its room only as far as
            // its text needs.
            p.rect = box.united(extent);
        }
        return p;
    }

    // The row a field of `sourceName` prints.
    int rowFor(const QString &sourceName, const RowSource &s, int driverRow) const
    {
        if (m_driver && sourceName == m_layout.driver)
            return driverRow;
        return s.currentRow();
    }

    QString textOf(const Label &label, int) const { return label.text; }
    QString textOf(const FieldText &f, int row) const
    {
        const RowSource &s = *source(f.source);
        const int r = rowFor(f.source, s, row);
        // An out-of-range row, including -1, prints empty without reading the field.
        if (r < 0 || r >= s.rowCount())
            return QString();
        return valueText(s.value(r, f.field), f.format, m_env.locale);
    }
    // Reads every row, not the current one; Money values add up as Money and the rest as doubles,
    // joined only when printed.
    QString textOf(const Sum &sum, int) const
    {
        const RowSource &s = *source(sum.source);
        Money money;
        double floating = 0.0;
        for (int r = 0; r < s.rowCount(); ++r) {
            const QVariant v = s.value(r, sum.field);
            if (!v.isValid() || v.isNull())
                continue;
            if (v.typeId() == QMetaType::fromType<Money>().id())
                money += v.value<Money>();
            else
                floating += v.toDouble();
        }
        return fmt::floatGeneral(money.toDouble() + floating, m_env.locale);
    }
    QString textOf(const Expr &e, int) const { return m_env.expressions.value(e.id); }
    QString textOf(const SysDate &, int) const { return fmt::shortDate(m_env.today, m_env.locale); }
    template <class Shape>
    QString textOf(const Shape &, int) const
    {
        return QString();
    }

    const Layout &m_layout;
    const Env &m_env;
    const TextMeasurer &m_measurer;
    const RowSource *m_driver = nullptr;
    PreparedDocument m_doc;
    double m_y = 0.0;
};

} // namespace

PreparedDocument Paginator::run(const Layout &layout, const Env &env, const TextMeasurer &measurer)
{
    Run run(layout, env, measurer);
    return run.take();
}

} // namespace tarvo::report
