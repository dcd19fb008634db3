/*
 * Adds floating text boxes to an .xlsx file that has already been written. The whole zip is read
 * into memory as a list of members with their names, data and dates. Each sheet with boxes gets
 * one new drawing part, and linkDrawing ties that part to the sheet's XML and its relationships
 * file. The content-types list is then extended with one entry per drawing. The sheet for workbook
 * index s is expected at xl/worksheets/sheet(s+1).xml, and drawings are numbered 1, 2… in sheet
 * order among the sheets that have boxes. The members are written to a ".part" file beside the
 * original, which is then renamed over it.
 */
#include "planning/XlsxTextBoxes.h"

#include "planning/engine/Workbook.h"

#include <QFile>
#include <QList>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <cstdio>

namespace tarvo::planning {

namespace {

// Relationship type that links a sheet to a drawing part.
constexpr char RelationshipDrawing[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
// Content type declared for each added drawing part.
constexpr char DrawingContentType[] = "application/vnd.openxmlformats-officedocument.drawing+xml";

// One member of the zip file.
struct Member
{
    // The full path inside the zip, such as "xl/worksheets/sheet1.xml".
    QByteArray name;
    // The uncompressed bytes of the member.
    QByteArray data;
    // The member's date, carried over when the zip is written again.
    tm_unz time{};
};

// XML-escapes the text for an <a:t> element through Qt's HTML escaping.
QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

// Reads every member in zip order into members. It returns false on any failure, and members may
// then hold what was read so far.
bool readAll(const QString &path, QList<Member> &members)
{
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return false;
    bool ok = unzGoToFirstFile(zip) == UNZ_OK;
    while (ok) {
        unz_file_info64 info{};
        char name[512];
        ok = unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK
             && unzOpenCurrentFile(zip) == UNZ_OK;
        if (!ok)
            break;
        Member m;
        m.name = name;
        m.time = info.tmu_date;
        // A member of size zero skips the read call and counts as read in full.
        m.data.resize(qsizetype(info.uncompressed_size));
        const int read = info.uncompressed_size == 0
                             ? 0
                             : unzReadCurrentFile(zip, m.data.data(), unsigned(info.uncompressed_size));
        // A member counts as read only if its close succeeds and the bytes read equal its declared
        // size.
        ok = unzCloseCurrentFile(zip) == UNZ_OK && read == int(info.uncompressed_size);
        members.append(std::move(m));
        if (!ok)
            break;
        // Reaching the end of the list is the normal way out, and ok stays true.
        const int next = unzGoToNextFile(zip);
        if (next == UNZ_END_OF_LIST_OF_FILE)
            break;
        ok = next == UNZ_OK;
    }
    unzClose(zip);
    return ok;
}

// Writes the members in order into a new zip, deflated at default level. It stops at the first
// failure, closes the zip in every case, and succeeds only if both the writing and the close
// succeed.
bool writeAll(const QString &path, const QList<Member> &members)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const Member &m : members) {
        zip_fileinfo info{};
        info.tmz_date.tm_sec = m.time.tm_sec;
        info.tmz_date.tm_min = m.time.tm_min;
        info.tmz_date.tm_hour = m.time.tm_hour;
        info.tmz_date.tm_mday = m.time.tm_mday;
        info.tmz_date.tm_mon = m.time.tm_mon;
        info.tmz_date.tm_year = m.time.tm_year;
        ok = zipOpenNewFileInZip64(zip, m.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0)
                 == ZIP_OK
             && zipWriteInFileInZip(zip, m.data.constData(), unsigned(m.data.size())) == ZIP_OK
             && zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            break;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// One anchor corner at a zero-based column and row, with zero offsets. marker("from", 1, 2) puts
// the corner at column 1, row 2.
QByteArray marker(const char *tag, int col, int row)
{
    return QByteArray("<xdr:") + tag + "><xdr:col>" + QByteArray::number(col) + "</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>"
           + QByteArray::number(row) + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:" + tag + ">";
}

// The drawing of one sheet: each box from the top left corner of its first
// cell to the bottom right corner of its last, white with a thin black frame.
QByteArray drawingXml(const QList<TextBox> &boxes)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                     "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
    // Shape ids start at 2 and the names at 1, so the first box is id 2, named "TextBox 1".
    int id = 2;
    for (const TextBox &box : boxes) {
        xml += "<xdr:twoCellAnchor>";
        xml += marker("from", box.cells.first.col, box.cells.first.row);
        // The far corner is the cell after the last one. For cells with columns 1–2 and rows 1–2,
        // the box runs to column 3, row 3, so the last cell is covered.
        xml += marker("to", box.cells.last.col + 1, box.cells.last.row + 1);
        xml += "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + QByteArray::number(id)
               + "\" name=\"TextBox " + QByteArray::number(id - 1)
               + "\"/><xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr>"
                 "<xdr:spPr><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>"
                 "<a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
                 "<a:ln w=\"9525\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></xdr:spPr>"
                 "<xdr:txBody><a:bodyPr vertOverflow=\"clip\" wrap=\"square\" rtlCol=\"0\" anchor=\"t\"/><a:lstStyle/>";
        // Each line becomes its own paragraph, and an empty line gives an empty one. The size 1000
        // is in hundredths of a point, which matches the 10 pt cells.
        for (const QString &line : box.text.split(u'\n')) {
            xml += "<a:p><a:r><a:rPr lang=\"ru-RU\" sz=\"1000\"><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill>"
                   "<a:latin typeface=\"Arial Cyr\"/><a:cs typeface=\"Arial Cyr\"/></a:rPr><a:t>"
                   + escaped(line) + "</a:t></a:r></a:p>";
        }
        xml += "</xdr:txBody></xdr:sp><xdr:clientData/></xdr:twoCellAnchor>";
        ++id;
    }
    xml += "</xdr:wsDr>\n";
    return xml;
}

// Returns the first member whose name matches exactly. The pointer stays valid only until members
// grows, because an append may move the elements.
Member *find(QList<Member> &members, const QByteArray &name)
{
    for (Member &m : members) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

// Links a sheet to its drawing: a relationship in the sheet's relationships
// (made when the sheet has none yet) and the drawing element in the sheet,
// where the file format orders it (after the page set-up, before legacy
// drawings, tables and extensions).
bool linkDrawing(QList<Member> &members, qsizetype sheetIndex, int sheetNumber, int drawingNumber)
{
    // A single fixed id is used, which works because each sheet gets only one drawing
    // relationship.
    const QByteArray id = "rIdTextBoxes";
    {
        QByteArray &sheet = members[sheetIndex].data;
        qsizetype at = -1;
        // The element goes before the first of these tags that the sheet contains, tried in this
        // list order. "</worksheet>" is the last resort.
        for (const char *after : {"<legacyDrawing", "<legacyDrawingHF", "<picture", "<oleObjects", "<tableParts",
                                  "<extLst", "</worksheet>"}) {
            at = sheet.indexOf(after);
            if (at >= 0)
                break;
        }
        // The inserted element uses the r: prefix, so a sheet without that namespace declaration
        // is refused.
        if (at < 0 || !sheet.contains("xmlns:r="))
            return false;
        sheet.insert(at, "<drawing r:id=\"" + id + "\"/>");
    }
    const QByteArray relsName = "xl/worksheets/_rels/sheet" + QByteArray::number(sheetNumber) + ".xml.rels";
    // A sheet with no relationships file gets an empty one, dated like the sheet.
    if (!find(members, relsName)) {
        Member made;
        made.name = relsName;
        made.time = members[sheetIndex].time;
        made.data = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                    "</Relationships>";
        members.append(made);
    }
    // The file is found again because the append above may have moved the members.
    Member *rels = find(members, relsName);
    const qsizetype end = rels->data.lastIndexOf("</Relationships>");
    if (end < 0)
        return false;
    rels->data.insert(end, "<Relationship Id=\"" + id + "\" Type=\"" + RelationshipDrawing
                               + "\" Target=\"../drawings/drawing" + QByteArray::number(drawingNumber)
                               + ".xml\"/>");
    return true;
}

} // namespace

// If no sheet has boxes, the file is left untouched and success is returned.
QString addTextBoxes(const Workbook &book, const QString &path)
{
    bool any = false;
    for (int s = 0; s < book.sheetCount(); ++s)
        any = any || !book.layout(s).textBoxes.isEmpty();
    if (!any)
        return QString();

    QList<Member> members;
    if (!readAll(path, members))
        return QStringLiteral("записанный файл не читается.");
    Member *types = find(members, "[Content_Types].xml");
    if (!types)
        return QStringLiteral("в записанном файле нет описания частей.");
    QByteArray overrides;
    // Counts only the sheets that have boxes, which gives the drawing numbers 1, 2….
    int drawing = 0;
    for (int s = 0; s < book.sheetCount(); ++s) {
        const QList<TextBox> &boxes = book.layout(s).textBoxes;
        if (boxes.isEmpty())
            continue;
        ++drawing;
        const int number = s + 1;
        Member *sheet = find(members, "xl/worksheets/sheet" + QByteArray::number(number) + ".xml");
        if (!sheet)
            return QStringLiteral("в записанном файле нет листа «%1».").arg(book.sheetName(s));
        const tm_unz time = sheet->time;
        // The sheet is kept by index rather than by pointer, because linkDrawing and the append
        // below can move the members.
        const qsizetype sheetIndex = sheet - members.data();
        if (!linkDrawing(members, sheetIndex, number, drawing))
            return QStringLiteral("лист «%1» записан в неожиданном виде.").arg(book.sheetName(s));
        Member part;
        part.name = "xl/drawings/drawing" + QByteArray::number(drawing) + ".xml";
        part.time = time;
        part.data = drawingXml(boxes);
        members.append(part);
        // The content-type entries are collected here and inserted once, after the loop.
        overrides += "<Override PartName=\"/" + part.name + "\" ContentType=\"" + DrawingContentType + "\"/>";
    }
    // Looked up again because the appends in the loop may have moved the member found earlier.
    types = find(members, "[Content_Types].xml");
    const qsizetype end = types->data.lastIndexOf("</Types>");
    if (end < 0)
        return QStringLiteral("описание частей записанного файла в неожиданном виде.");
    types->data.insert(end, overrides);

    // Rewritten beside the file and put in its place in one step: the file
    // is never left half written.
    const QString part = path + QStringLiteral(".part");
    // A failed write removes the partial ".part" file, so the original file stays as closed by the
    // library.
    if (!writeAll(part, members)) {
        QFile::remove(part);
        return QStringLiteral("ошибка записи.");
    }
    // If the rename fails, the ".part" file is removed and the reason is returned.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        return QStringLiteral("файл нельзя заменить.");
    }
    return QString();
}

} // namespace tarvo::planning
