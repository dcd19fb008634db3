#pragma once

#include <QChar>
#include <QString>

class QPagedPaintDevice;

namespace tarvo::report {

struct PreparedDocument;

// The files a shown report can be saved as.
enum class ExportFormat { Pdf, Text, Csv, Html };

// Draws every page on a paged device (a PDF writer, a printer), one page of
// the device per page of the document, pages first..last (0-based).
// The device's page size must be the paper's and its margins 0.
void paintPages(const PreparedDocument &document, QPagedPaintDevice &device, int first, int last);

// The document as a PDF file: A4 (the document's paper), one page per page.
QByteArray toPdf(const PreparedDocument &document);

// Writes the document to `path` in `format`; text formats are UTF-8, the
// comma-separated one with `separator`. The file appears only once it is
// complete; the store in use and any other database are never written over
// (see files::write). Throws ReportError saying what went wrong; nothing is
// written then.
void exportDocument(const PreparedDocument &document, ExportFormat format, const QString &path,
                    QChar separator = QLatin1Char(','));

// The format a file name's extension stands for: .pdf, .txt, .csv, .htm(l).
bool formatForFileName(const QString &path, ExportFormat *format);

} // namespace tarvo::report
