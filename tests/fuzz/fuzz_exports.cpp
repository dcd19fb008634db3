// The three text exports of a printed document, and the wrapping of texts.
//
// Input: a few bytes per text item (page, place, alignment), the items'
// lines separated by "\n" and the items by NUL bytes; the first text also
// goes through the wrapping at a width from the input. Properties:
// - the comma-separated export reads back, record by record, as the rows of
//   printed text, piece by piece (separators, quotes, line breaks inside);
// - the HTML export, with its markup taken off and unescaped, holds every
//   text item's lines in order, and the document's name;
// - the plain text export runs on any document;
// - wrapping keeps every character that is not a blank, in order.

#include "report/Document.h"
#include "report/HtmlExport.h"
#include "report/TextExport.h"
#include "report/TextFit.h"
#include "report/TextMeasurer.h"
#include "report/TextRows.h"
#include "tests/fuzz/FuzzInput.h"

#include <QGuiApplication>

using namespace tarvo::report;
using tarvo::fuzz::Input;

namespace {

constexpr int MaxItems = 12;

// Reads comma-separated text: records end with CR LF outside quotes.
QList<QStringList> readCsv(const QString &text, QChar separator)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            fields << field;
            records << fields;
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    TARVO_FUZZ_CHECK(!quoted && fields.isEmpty() && field.isEmpty(), text);
    return records;
}

QString unescapeHtml(QString text)
{
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

QString withoutBlanks(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (!c.isSpace())
            out += c;
    }
    return out;
}

PreparedDocument documentOf(Input &in, QString *firstText)
{
    PreparedDocument doc;
    doc.name = in.text().left(100);
    const int pages = 1 + in.pick(2);
    doc.pages.resize(pages);
    for (int item = 0; item < MaxItems && !in.atEnd(); ++item) {
        const int page = in.pick(pages);
        Primitive p;
        p.kind = in.pick(5) == 0 ? Primitive::Kind::Rect : Primitive::Kind::Text;
        p.name = QStringLiteral("item%1").arg(item);
        p.rect = QRectF(in.byte() * 0.8, in.byte() * 1.1, 1 + in.byte() * 0.5, 1 + in.byte() * 0.3);
        p.align = static_cast<Align>(in.pick(3));
        p.lineSpacing = 1 + in.byte() % 8;
        p.lineHeight = p.lineSpacing;
        p.framed = in.byte() & 1;
        if (p.kind == Primitive::Kind::Text) {
            const QString text = in.text();
            if (firstText->isNull())
                *firstText = text;
            p.lines = text.split(QLatin1Char('\n')).mid(0, 6);
            for (const QString &line : std::as_const(p.lines))
                p.lineWidths << line.size() * 1.7;
        }
        doc.pages[page].items << p;
    }
    for (int page = 0; page < pages; ++page)
        doc.sections << Section{QStringLiteral("band%1").arg(page), BandKind::Detail, page, 0,
                                int(doc.pages[page].items.size()), -1};
    return doc;
}

void checkCsv(const PreparedDocument &doc, QChar separator)
{
    const QList<TextRow> rows = textRows(doc);
    const QString csv = toCsv(doc, separator);
    const QList<QStringList> records = readCsv(csv, separator);
    TARVO_FUZZ_CHECK(records.size() == rows.size(), csv);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList pieces;
        for (const TextPiece &piece : rows[r].pieces)
            pieces << piece.text;
        // A record of one empty field and a row without pieces read alike.
        const bool same = records[r] == pieces || (pieces.isEmpty() && records[r] == QStringList{QString()});
        TARVO_FUZZ_CHECK(same, QStringLiteral("row %1: %2 against %3")
                                   .arg(r).arg(pieces.join(QLatin1Char('|')), records[r].join(QLatin1Char('|'))));
    }
}

void checkHtml(const PreparedDocument &doc)
{
    const QString html = toHtml(doc);
    TARVO_FUZZ_CHECK(html.contains(QStringLiteral("<title>") + doc.name.toHtmlEscaped() + QStringLiteral("</title>")),
                     doc.name);
    const QString opening = QStringLiteral("<div class=\"t\" style=\"");
    qsizetype at = 0;
    for (const Page &page : doc.pages) {
        for (const Primitive &p : page.items) {
            if (p.kind != Primitive::Kind::Text)
                continue;
            at = html.indexOf(opening, at);
            TARVO_FUZZ_CHECK(at >= 0, p.text());
            const qsizetype start = html.indexOf(QLatin1String("\">"), at) + 2;
            const qsizetype end = html.indexOf(QLatin1String("</div>"), start);
            TARVO_FUZZ_CHECK(start >= 2 && end >= start, p.text());
            QStringList lines;
            for (const QString &line : html.mid(start, end - start).split(QLatin1String("<br>")))
                lines << unescapeHtml(line);
            TARVO_FUZZ_CHECK(lines == p.lines, QStringLiteral("%1 against %2").arg(lines.join(u'|'), p.lines.join(u'|')));
            at = end;
        }
    }
}

} // namespace

namespace {
QGuiApplication *g_app = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Fonts are measured as on the page; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_exports";
    static char *argv[] = {name, nullptr};
    g_app = new QGuiApplication(argc, argv);
    return 0;
}

// Called by the replay at its end: the application goes before the
// program's exit, and with it the fonts it loaded.
extern "C" void TarvoFuzzFinish()
{
    delete g_app;
    g_app = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const uint8_t selector = in.byte();
    const double width = 5 + in.byte();
    QString firstText;
    const PreparedDocument doc = documentOf(in, &firstText);
    checkCsv(doc, (selector & 1) ? QLatin1Char(';') : QLatin1Char(','));
    checkHtml(doc);
    toPlainText(doc);

    const TextMeasurer measurer;
    FontDef font;
    font.bold = selector & 2;
    font.family = (selector & 4) ? QStringLiteral("Times New Roman") : QStringLiteral("Arial");
    const QString text = firstText.left(400);
    const QStringList wrapped = textfit::wrap(text, width, font, measurer);
    TARVO_FUZZ_CHECK(withoutBlanks(wrapped.join(QString())) == withoutBlanks(text),
                     QStringLiteral("«%1» wrapped as «%2»").arg(text, wrapped.join(QLatin1Char('|'))));
    return 0;
}
