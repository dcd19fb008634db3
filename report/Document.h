#pragma once

#include "report/Layout.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A prepared document: the pages of a report with every item placed, in
// millimetres from the paper's top-left corner. The preview, the printer
// and every export work from it; none of them changes it.
namespace tarvo::report {

struct Primitive
{
    enum class Kind { Text, Line, Rect };

    Kind kind = Kind::Text;
    QString name;           // the layout item's name (band lines: the band's)
    QRectF rect;            // the item's box; a line runs from topLeft to bottomRight
    // Text: the lines as printed, after wrapping and cutting to the box.
    QStringList lines;
    QList<double> lineWidths;
    double lineHeight = 0.0;    // ascent plus descent
    double lineSpacing = 0.0;   // from one line's top to the next line's top
    // From the box's top to the first line's top: a line made smaller than
    // its layout's size keeps the baseline the layout's size would have.
    double lead = 0.0;
    FontDef font;
    Align align = Align::Left;
    bool framed = false;
    bool transparent = false;

    // The printed text, lines joined by "\n".
    QString text() const { return lines.join(QLatin1Char('\n')); }
    double lineTop(int line) const { return rect.top() + lead + line * lineSpacing; }
    double lineLeft(int line) const;
};

// The placed items of one printed band.
struct Section
{
    QString band;
    BandKind kind = BandKind::Title;
    int page = 0;
    int first = 0;   // its items are page.items[first .. first + count)
    int count = 0;
    int row = -1;    // the driving source's row it printed; -1: none
};

struct Page
{
    QList<Primitive> items;
};

struct PreparedDocument
{
    QString name;
    double paperWidth = 210.0;
    double paperHeight = 297.0;
    double marginLeft = 10.0;
    QList<Page> pages;
    QList<Section> sections;

    int pageCount() const { return int(pages.size()); }
    // The first item of that name on the page; null when there is none.
    const Primitive *find(const QString &name, int page = 0) const;
    // Every printed instance of the item, page by page.
    QList<const Primitive *> findAll(const QString &name) const;
};

} // namespace tarvo::report
