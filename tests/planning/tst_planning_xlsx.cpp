#include "planning/PlanningWorkbook.h"
#include "planning/XlsxExport.h"
#include "planning/engine/Workbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cmath>

using namespace tarvo::planning;

namespace {

CellRef at(const Workbook &book, const char *sheet, const char *cell)
{
    const CellPos pos = parseCellName(QString::fromLatin1(cell)).value();
    return {book.sheetIndex(QString::fromUtf8(sheet)).value(), pos.row, pos.col};
}

// One member of the .xlsx (a zip file), read with the unzip tool.
QString member(const QString &file, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The rows of a comma-separated file, fields in double quotes where needed.
QList<QStringList> readCsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    QList<QStringList> rows;
    QStringList row;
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
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (c != u'\r') {
            field += c;
        }
    }
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

qint64 cents(double value)
{
    return qint64(std::llround(value * 100.0));
}

// A LibreOffice profile that recalculates every formula of an .xlsx file on
// loading, so that the figures read back are its own and not the stored ones.
void writeRecalculatingProfile(const QString &dir)
{
    QDir().mkpath(dir + QStringLiteral("/user"));
    QFile xcu(dir + QStringLiteral("/user/registrymodifications.xcu"));
    QVERIFY(xcu.open(QIODevice::WriteOnly));
    xcu.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
              "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
              "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\">"
              "<prop oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
              "</oor:items>\n");

}

} // namespace

class TstPlanningXlsx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fileHoldsFormulasResultsFormatsAndLayout();
    void spreadsheetProgramGetsTheSameFigures();
    void unwritablePlaceIsReported();

private:
    QTemporaryDir m_dir;
};

void TstPlanningXlsx::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TstPlanningXlsx::fileHoldsFormulasResultsFormatsAndLayout()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("the unzip tool is not installed");
    const QString path = m_dir.filePath(QStringLiteral("structure.xlsx"));
    QCOMPARE(exportPlanningWorkbookXlsx(path), QString());

    const QString workbook = member(path, QStringLiteral("xl/workbook.xml"));
    const qsizetype results = workbook.indexOf(QStringLiteral("<sheet name=\"Требуется определить\""));
    const qsizetype givens = workbook.indexOf(QStringLiteral("<sheet name=\"Дано\""));
    const qsizetype calculation = workbook.indexOf(QStringLiteral("<sheet name=\"Расчет\""));
    QVERIFY(results >= 0 && results < givens && givens < calculation);
    QVERIFY(workbook.contains(QStringLiteral("activeTab=\"2\"")));
    QVERIFY(workbook.contains(QStringLiteral("'Расчет'!$A$1:$N$71")));
    QVERIFY(workbook.contains(QStringLiteral("'Дано'!$A$1:$F$13")));

    const QString sheet = member(path, QStringLiteral("xl/worksheets/sheet3.xml"));
    // A formula with its computed result, and the percent kept as written.
    QVERIFY(sheet.contains(QStringLiteral(
        "<c r=\"D12\" s=\"4\"><f>('Дано'!C5*'Расчет'!C23)/(100%+'Расчет'!C23)</f><v>357142.857142857")));
    QVERIFY(sheet.contains(QStringLiteral("<f>(B55/C24)/(-D46/D34)</f><v>-2.333333333")));
    // Column K hidden, column C 73.86 characters wide (stored with padding).
    QVERIFY(sheet.contains(QStringLiteral("<col min=\"11\" max=\"11\" width=\"0\" hidden=\"1\"")));
    QVERIFY(sheet.contains(QStringLiteral("<col min=\"3\" max=\"3\" width=\"74.5703125\"")));

    const QString styles = member(path, QStringLiteral("xl/styles.xml"));
    for (const char *code : {"0.0", "0.00", "0%", "0.00%", "#,##0.00"}) {
        const bool builtIn = styles.contains(QStringLiteral("formatCode=\"%1\"").arg(QLatin1String(code)));
        // Codes with a number of their own in the file format need no entry.
        const bool standard = QByteArray(code) == "0.00" || QByteArray(code) == "0%" || QByteArray(code) == "0.00%"
                              || QByteArray(code) == "#,##0.00";
        QVERIFY2(builtIn || standard, code);
    }
    QVERIFY(styles.contains(QStringLiteral("<name val=\"Arial Cyr\"/>")));
}

void TstPlanningXlsx::spreadsheetProgramGetsTheSameFigures()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: the outside check of the figures is skipped");

    // The workbook as a user left it: a higher sales tax rate, another labour
    // share and no raise of the profit tax rate (an elasticity of #DIV/0!).
    Workbook book = makePlanningWorkbook();
    book.setNumber(at(book, SheetCalculation, "C23"), 0.06);
    book.setNumber(at(book, SheetGivens, "C7"), 0.55);
    book.setNumber(at(book, SheetCalculation, "B55"), 0.0);

    // With our results stored, and with none, so that the figures can only
    // be the spreadsheet program's own.
    const QString withResults = m_dir.filePath(QStringLiteral("cached.xlsx"));
    const QString formulasOnly = m_dir.filePath(QStringLiteral("formulas.xlsx"));
    QCOMPARE(exportWorkbookXlsx(book, withResults), QString());
    QCOMPARE(exportWorkbookXlsx(book, formulasOnly, XlsxOptions{false}), QString());

    const QString profile = m_dir.filePath(QStringLiteral("profile"));
    writeRecalculatingProfile(profile);
    const QString out = m_dir.filePath(QStringLiteral("csv"));
    QProcess office;
    office.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           // comma, quote, UTF-8, from line 1, raw values, every sheet to a file of its own
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                           QStringLiteral("--outdir"), out, withResults, formulasOnly});
    QVERIFY(office.waitForFinished(100000));
    QCOMPARE(office.exitCode(), 0);

    int compared = 0;
    int errors = 0;
    for (const QString &base : {QStringLiteral("cached"), QStringLiteral("formulas")}) {
        for (int s = 0; s < book.sheetCount(); ++s) {
            const QString csv = out + u'/' + base + u'-' + book.sheetName(s) + QStringLiteral(".csv");
            const QList<QStringList> rows = readCsv(csv);
            QVERIFY2(!rows.isEmpty(), qPrintable(csv));
            for (const CellPos &pos : book.usedCells(s)) {
                const CellRef ref{s, pos.row, pos.col};
                if (book.cell(ref)->kind != Cell::Kind::Formula)
                    continue;
                const QString where = base + u' ' + book.sheetName(s) + u'!' + cellName(pos);
                QVERIFY2(pos.row < rows.size() && pos.col < rows[pos.row].size(), qPrintable(where));
                QString text = rows[pos.row][pos.col];
                const Value ours = book.value(ref);
                if (ours.isError()) {
                    QCOMPARE(text, errorText(ours.error()));
                    ++errors;
                    continue;
                }
                QVERIFY2(ours.isNumber(), qPrintable(where));
                double scale = 1.0;
                if (text.endsWith(u'%')) {
                    text.chop(1);
                    scale = 100.0;
                }
                bool ok = false;
                const double theirs = text.toDouble(&ok);
                QVERIFY2(ok, qPrintable(where + QStringLiteral(": ") + text));
                QVERIFY2(cents(theirs) == cents(ours.number() * scale),
                         qPrintable(where + QStringLiteral(": %1 against %2").arg(theirs).arg(ours.number() * scale)));
                ++compared;
            }
        }
    }
    // 34 formulas in each of the two files, E1 of them the division by zero.
    QCOMPARE(compared, 2 * 33);
    QCOMPARE(errors, 2 * 1);
}

void TstPlanningXlsx::unwritablePlaceIsReported()
{
    const QString path = m_dir.filePath(QStringLiteral("нет такой папки/книга.xlsx"));
    const QString failure = exportPlanningWorkbookXlsx(path);
    QVERIFY(failure.startsWith(QStringLiteral("Не удалось сохранить книгу в файл «%1»").arg(path)));
    QVERIFY(failure.contains(QStringLiteral("нет такой папки")));
    QVERIFY(!QFile::exists(path));
}

QTEST_GUILESS_MAIN(TstPlanningXlsx)
#include "tst_planning_xlsx.moc"
