/*
 * Renders a PreparedDocument for output: paintPages draws a range of its pages on a paged device
 * through PagePainter, toPdf sets up a PDF writer whose page is the document's paper and paints
 * every page into memory, and exportDocument picks the converter for the chosen format and hands
 * the finished bytes to files::write. formatForFileName maps a file's extension to a format.
 */
#include "report/Export.h"

#include "data/Connection.h"
#include "data/OutputFile.h"
#include "report/Document.h"
#include "report/HtmlExport.h"
#include "report/PagePainter.h"
#include "report/ReportError.h"
#include "report/TextExport.h"
#include "report/TextMeasurer.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tarvo::report {

void paintPages(const PreparedDocument &document, QPagedPaintDevice &device, int first, int last)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("Не удалось начать печать документа."));
    // Device pixels per 1/720 inch.
    const double scale = double(device.logicalDpiX()) / TextMeasurer::UnitsPerInch;
    // Each axis gets its own scale. toPdf sets the writer's resolution to UnitsPerInch, so both
    // scales are 1 there.
    const double scaleY = double(device.logicalDpiY()) / TextMeasurer::UnitsPerInch;
    // Pages past the end are skipped, so last may exceed the page count; with first greater than
    // last nothing is drawn.
    for (int page = first; page <= last && page < document.pageCount(); ++page) {
        // The device begins on its first page; a new one is started only between pages.
        if (page > first && !device.newPage()) {
            // The painter is ended before throwing, so it does not stay active on the device.
            painter.end();
            throw ReportError(QStringLiteral("Не удалось начать новую страницу документа."));
        }
        // Reset for each page, so the scale is applied once and not compounded, and nothing
        // PagePainter set carries over.
        painter.resetTransform();
        painter.scale(scale, scaleY);
        PagePainter::paint(document, page, painter);
    }
    painter.end();
}

QByteArray toPdf(const PreparedDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is gone before the buffer's bytes are taken.
        QPdfWriter writer(&buffer);
        writer.setResolution(int(TextMeasurer::UnitsPerInch));
        writer.setTitle(document.name);
        writer.setCreator(QStringLiteral("АРМ для расчета Налога с продаж"));
        // ExactMatch keeps the paper's own size instead of snapping it to a nearby standard size.
        const QPageSize size(QSizeF(document.paperWidth, document.paperHeight), QPageSize::Millimeter,
                             QString(), QPageSize::ExactMatch);
        writer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        paintPages(document, writer, 0, document.pageCount() - 1);
    }
    return buffer.data();
}

void exportDocument(const PreparedDocument &document, ExportFormat format, const QString &path, QChar separator)
{
    // The whole file is built in memory first and written in one call.
    QByteArray bytes;
    switch (format) {
    case ExportFormat::Pdf:
        bytes = toPdf(document);
        break;
    case ExportFormat::Text:
        bytes = toPlainText(document).toUtf8();
        break;
    case ExportFormat::Csv:
        bytes = toCsv(document, separator).toUtf8();
        break;
    case ExportFormat::Html:
        bytes = toHtml(document).toUtf8();
        break;
    }
    // Never over the store the document is read from, nor over any other.
    const QString failure = files::write(path, bytes, Connection::storesInUse());
    if (!failure.isEmpty())
        throw ReportError(QStringLiteral("Не удалось записать файл «%1»: %2")
                              .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), failure));
}

bool formatForFileName(const QString &path, ExportFormat *format)
{
    // The suffix after the last dot, lower-cased: report.final.HTML gives html. On false, *format
    // is left as it was.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        *format = ExportFormat::Pdf;
    else if (suffix == QLatin1String("txt"))
        *format = ExportFormat::Text;
    else if (suffix == QLatin1String("csv"))
        *format = ExportFormat::Csv;
    else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html"))
        *format = ExportFormat::Html;
    else
        return false;
    return true;
}

} // namespace tarvo::report
