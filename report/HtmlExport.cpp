/*
 * Turns a PreparedDocument into one HTML page: each document page becomes a relatively positioned
 * div of the paper's size, and each item in it an absolutely positioned div whose place and size
 * are given in millimetres, as in the document. Text items carry their font, alignment, spacing,
 * frame and background inline; lines and rectangles are drawn as borders by CSS classes.
 */
#include "report/HtmlExport.h"

#include "report/Document.h"

namespace tarvo::report {

namespace {

QString mm(double value)
{
    // Two decimals: 12.5 gives 12.50mm.
    return QString::number(value, 'f', 2) + QLatin1String("mm");
}

QString fontCss(const FontDef &font)
{
    // The family is quoted; Arial and Times New Roman get a similar font and a generic family to
    // fall back on.
    QString family = QLatin1Char('\'') + font.family + QLatin1Char('\'');
    if (font.family == QLatin1String("Arial"))
        family += QLatin1String(", 'Liberation Sans', sans-serif");
    else if (font.family == QLatin1String("Times New Roman"))
        family += QLatin1String(", 'Liberation Serif', serif");
    return QStringLiteral("font-family:%1;font-size:%2pt;font-weight:%3")
        .arg(family, QString::number(font.pointSize), font.bold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

QString textAlign(Align align)
{
    switch (align) {
    case Align::Left:
        return QStringLiteral("left");
    case Align::Centre:
        return QStringLiteral("center");
    case Align::Right:
        return QStringLiteral("right");
    }
    return QStringLiteral("left");
}

QString box(const QRectF &r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

QString primitiveHtml(const Primitive &p)
{
    switch (p.kind) {
    case Primitive::Kind::Line:
        // A line with zero height becomes a horizontal div as wide as its box; any other becomes a
        // vertical one as tall as its box.
        if (p.rect.height() == 0.0)
            return QStringLiteral("<div class=\"h\" style=\"left:%1;top:%2;width:%3\"></div>\n")
                .arg(mm(p.rect.left()), mm(p.rect.top()), mm(p.rect.width()));
        return QStringLiteral("<div class=\"v\" style=\"left:%1;top:%2;height:%3\"></div>\n")
            .arg(mm(p.rect.left()), mm(p.rect.top()), mm(p.rect.height()));
    case Primitive::Kind::Rect:
        return QStringLiteral("<div class=\"r\" style=\"%1\"></div>\n").arg(box(p.rect));
    case Primitive::Kind::Text:
        break;
    }
    // Each line is escaped on its own and the lines are joined with <br>; the class's
    // white-space:pre keeps their spaces.
    QStringList lines;
    for (const QString &line : p.lines)
        lines << line.toHtmlEscaped();
    // line-height is the document's line spacing, so the lines step from top to top as when
    // printed.
    QString style = box(p.rect) + QLatin1Char(';') + fontCss(p.font)
        + QStringLiteral(";text-align:%1;line-height:%2").arg(textAlign(p.align), mm(p.lineSpacing));
    // The lead becomes top padding; the class's border-box sizing keeps it inside the item's
    // height.
    if (p.lead > 0.0)
        style += QStringLiteral(";padding-top:%1").arg(mm(p.lead));
    // An outline takes no space, so the frame leaves the text where it is.
    if (p.framed)
        style += QLatin1String(";outline:0.2mm solid #000");
    // An opaque item gets a white background that hides whatever lies beneath it.
    if (!p.transparent)
        style += QLatin1String(";background:#fff");
    return QStringLiteral("<div class=\"t\" style=\"%1\">%2</div>\n").arg(style, lines.join(QLatin1String("<br>")));
}

} // namespace

QString toHtml(const PreparedDocument &document)
{
    QString out;
    out += QLatin1String("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n");
    out += QStringLiteral("<title>%1</title>\n").arg(document.name.toHtmlEscaped());
    // .page is position:relative, so the items' positions count from the paper's top-left corner;
    // when printed, each page ends with a page break.
    out += QStringLiteral(
               "<style>\n"
               "body{background:#808080;margin:0;padding:4mm 0}\n"
               ".page{position:relative;width:%1;height:%2;margin:0 auto 4mm;background:#fff;overflow:hidden}\n"
               ".t{position:absolute;box-sizing:border-box;white-space:pre;overflow:hidden;color:#000}\n"
               ".h{position:absolute;height:0;border-top:0.2mm solid #000}\n"
               ".v{position:absolute;width:0;border-left:0.2mm solid #000}\n"
               ".r{position:absolute;box-sizing:border-box;border:0.2mm solid #000}\n"
               "@media print{body{background:none;padding:0}.page{margin:0;page-break-after:always}}\n"
               "</style>\n</head>\n<body>\n")
               .arg(mm(document.paperWidth), mm(document.paperHeight));
    for (const Page &page : document.pages) {
        out += QLatin1String("<div class=\"page\">\n");
        // Texts first, then the lines over them, as on paper.
        for (const Primitive &p : page.items) {
            if (p.kind == Primitive::Kind::Text)
                out += primitiveHtml(p);
        }
        for (const Primitive &p : page.items) {
            if (p.kind != Primitive::Kind::Text)
                out += primitiveHtml(p);
        }
        out += QLatin1String("</div>\n");
    }
    out += QLatin1String("</body>\n</html>\n");
    return out;
}

} // namespace tarvo::report
