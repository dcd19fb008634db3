/*
 * Writes the PDF bytes into a temporary folder, runs pdftotext -bbox on them and scans the HTML it
 * prints with one regular expression that matches either a page tag or a word element. Each page
 * tag advances a page counter, and each word becomes a PdfWord with its point coordinates turned
 * into millimetres and its entities undone. A failed write or run returns an empty list, and
 * findWord then searches that list in order.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

// Reads a PDF back with `pdftotext -bbox`: every word with its box in
// millimetres from the paper's top-left corner, page by page.
namespace reporttest {

struct PdfWord
{
    int page = 0;
    QString text;
    double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;   // mm
};

// Empty when pdftotext failed; `error` then says why.
inline QList<PdfWord> pdfWords(const QByteArray &pdf, QString *error = nullptr)
{
    QList<PdfWord> words;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) {
        if (error)
            *error = QStringLiteral("cannot write %1").arg(path);
        return words;
    }
    // Closing flushes the written bytes before pdftotext opens the file.
    f.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("pdftotext failed: %1").arg(QString::fromUtf8(p.readAllStandardError()));
        return words;
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures 1 to 4 are the box in points and capture 5 is the word's text; the alternation
    // brings page tags and words back in document order from a single scan.
    static const QRegularExpression pageRe(QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                          "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // There are 72 points to the inch, so 72 pt gives 25.4 mm and 100 pt about 35.28 mm.
    constexpr double MmPerPt = 25.4 / 72.0;
    // Starts below zero so the first page tag makes it 0, the page findWord looks at by default.
    int page = -1;
    auto it = pageRe.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWord w;
        w.page = page;
        w.xMin = m.captured(1).toDouble() * MmPerPt;
        w.yMin = m.captured(2).toDouble() * MmPerPt;
        w.xMax = m.captured(3).toDouble() * MmPerPt;
        w.yMax = m.captured(4).toDouble() * MmPerPt;
        QString t = m.captured(5);
        t.replace(QLatin1String("&quot;"), QLatin1String("\""));
        t.replace(QLatin1String("&lt;"), QLatin1String("<"));
        t.replace(QLatin1String("&gt;"), QLatin1String(">"));
        // &amp; is undone last, so "&amp;lt;" becomes the literal "&lt;" and not "<".
        t.replace(QLatin1String("&amp;"), QLatin1String("&"));
        w.text = t;
        words << w;
    }
    return words;
}

// The first word with this text on the page; null when there is none.
inline const PdfWord *findWord(const QList<PdfWord> &words, const QString &text, int page = 0)
{
    for (const PdfWord &w : words) {
        if (w.page == page && w.text == text)
            return &w;
    }
    return nullptr;
}

} // namespace reporttest
