#include "tests/common/TestMain.h"
#include "tests/planning/WorkbookCells.h"
#include "planning/PlanningWorkbook.h"
#include "planning/WorkbookError.h"
#include "planning/XlsxExport.h"
#include "planning/engine/Workbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <clocale>
#include <cmath>
#include <cstdio>

using namespace tarvo::planning;
using namespace tarvo::planning::cells;

namespace {

// One member of the .xlsx (a zip file), read with the unzip tool.
QByteArray memberBytes(const QString &file, const QString &name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, name});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

QString member(const QString &file, const QString &name)
{
    return QString::fromUtf8(memberBytes(file, name));
}

// The names of the members of the .xlsx.
QStringList members(const QString &file)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file});
    unzip.waitForFinished(30000);
    return QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// How the C library writes a fraction under the current locale.
QByteArray printed(double value)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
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
    void displayFollowsTheLocaleAndFilesDoNot();
    void fileIsTheSameInEveryLocale();
    void textBoxesStandOverTheirCells_data();
    void textBoxesStandOverTheirCells();
    void spreadsheetProgramGetsTheSameFigures_data();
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
    exportPlanningWorkbookXlsx(path);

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

void TstPlanningXlsx::displayFollowsTheLocaleAndFilesDoNot()
{
    // This test runs as the program does in a Russian session: the user's
    // locale taken at start, then the C library's numbers set back to "C".
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    QCOMPARE(QLocale::system().toString(0.05, 'f', 2), QStringLiteral("0,05"));
    QCOMPARE(printed(0.05), QByteArray("0.05"));
}

void TstPlanningXlsx::fileIsTheSameInEveryLocale()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("the unzip tool is not installed");
    // Written once with the C library's numbers Russian (as a caller that
    // never set them back leaves them) and once in C.UTF-8.
    const QString russian = m_dir.filePath(QStringLiteral("ru.xlsx"));
    const QString plain = m_dir.filePath(QStringLiteral("c.xlsx"));
    QVERIFY2(std::setlocale(LC_ALL, "ru_RU.UTF-8"),
             "the ru_RU.UTF-8 locale is missing: scripts/install-deps.sh generates it");
    QCOMPARE(printed(0.05), QByteArray("0,05")); // the locale is in force
    exportPlanningWorkbookXlsx(russian);
    QVERIFY(std::setlocale(LC_ALL, "C.UTF-8"));
    exportPlanningWorkbookXlsx(plain);
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    std::setlocale(LC_NUMERIC, "C");

    const QStringList names = members(russian);
    QCOMPARE(names, members(plain));
    QVERIFY(names.contains(QStringLiteral("xl/worksheets/sheet3.xml")));
    int compared = 0;
    for (const QString &name : names) {
        // The document properties hold the time of writing.
        if (name == QStringLiteral("docProps/core.xml"))
            continue;
        QVERIFY2(memberBytes(russian, name) == memberBytes(plain, name), qPrintable(name));
        ++compared;
    }
    QVERIFY(compared >= 10);
    const QString calculation = member(russian, QStringLiteral("xl/worksheets/sheet3.xml"));
    QVERIFY(calculation.contains(QStringLiteral("<v>0.05</v>")));
    QVERIFY(calculation.contains(QStringLiteral("<v>341333.3333333334</v>")) || calculation.contains(QStringLiteral("<v>341333.333333333")));
    QVERIFY(calculation.contains(QStringLiteral("<pageMargins left=\"0.7\"")));
}

void TstPlanningXlsx::textBoxesStandOverTheirCells_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from"); // col,row of the top left corner
    QTest::addColumn<QString>("to");   // col,row of the bottom right corner

    // Results C5:C7, both lines of the text as paragraphs.
    QTest::newRow("results") << 1 << QStringLiteral("<a:t>Результатные показатели</a:t></a:r></a:p><a:p><a:r>")
                             << QStringLiteral("2,4") << QStringLiteral("3,7");
    QTest::newRow("givens A10:A12") << 2 << QStringLiteral("<a:t>Входные параметры фирмы/предприятия</a:t>")
                                    << QStringLiteral("0,9") << QStringLiteral("1,12");
    QTest::newRow("givens B10:C13")
        << 2 << QStringLiteral("<a:t>Введите числовые значения входных параметров фирмы/предприятия</a:t>")
        << QStringLiteral("1,9") << QStringLiteral("3,13");
    QTest::newRow("advertising E14:F16") << 3 << QStringLiteral("<a:t>Введите сумму затрат на рекламу</a:t>")
                                         << QStringLiteral("4,13") << QStringLiteral("6,16");
    QTest::newRow("rate D21:E23") << 3 << QStringLiteral("<a:t>Введите ставку налога</a:t>") << QStringLiteral("3,20")
                                  << QStringLiteral("5,23");
    QTest::newRow("raise B56:B59") << 3
                                   << QStringLiteral("<a:t>Введите процент, на который повысится ставка НнП</a:t>")
                                   << QStringLiteral("1,55") << QStringLiteral("2,59");
    QTest::newRow("lower C56:C59") << 3
                                   << QStringLiteral("<a:t>Введите процент, на который понизится ставка НнП</a:t>")
                                   << QStringLiteral("2,55") << QStringLiteral("3,59");
}

void TstPlanningXlsx::textBoxesStandOverTheirCells()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("the unzip tool is not installed");
    QFETCH(int, sheet);
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    const QString path = m_dir.filePath(QStringLiteral("boxes.xlsx"));
    if (!QFile::exists(path))
        exportPlanningWorkbookXlsx(path);

    // The sheet names its drawing, the drawing is a declared part.
    const QString sheetXml = member(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet));
    const QString rels = member(path, QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(sheet));
    QVERIFY(sheetXml.contains(QStringLiteral("<drawing r:id=\"rIdTextBoxes\"/></worksheet>")));
    QVERIFY(rels.contains(QStringLiteral("Id=\"rIdTextBoxes\"")));
    const qsizetype target = rels.indexOf(QStringLiteral("Target=\"../drawings/"));
    QVERIFY(target > 0);
    const qsizetype start = target + qsizetype(sizeof("Target=\"") - 1);
    const QString drawingName =
        rels.mid(start, rels.indexOf(u'"', start) - start).replace(QStringLiteral("../"), QStringLiteral("xl/"));
    QVERIFY(member(path, QStringLiteral("\\[Content_Types].xml"))
                .contains(QStringLiteral("<Override PartName=\"/%1\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>")
                              .arg(drawingName)));

    // The box with the text, anchored at its cells.
    const QString drawing = member(path, drawingName);
    const qsizetype at = drawing.indexOf(text);
    QVERIFY2(at > 0, qPrintable(drawingName));
    const qsizetype anchor = drawing.lastIndexOf(QStringLiteral("<xdr:twoCellAnchor>"), at);
    const QString anchored = drawing.mid(anchor, at - anchor);
    auto corner = [](const char *tag, const QString &colRow) {
        const QStringList p = colRow.split(u',');
        return QStringLiteral("<xdr:%1><xdr:col>%2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>%3</xdr:row>"
                              "<xdr:rowOff>0</xdr:rowOff></xdr:%1>")
            .arg(QLatin1String(tag), p[0], p[1]);
    };
    QVERIFY2(anchored.startsWith(QStringLiteral("<xdr:twoCellAnchor>") + corner("from", from) + corner("to", to)),
             qPrintable(anchored.left(300)));
}

void TstPlanningXlsx::spreadsheetProgramGetsTheSameFigures_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8");
    QTest::newRow("ru_RU.UTF-8") << QByteArray("ru_RU.UTF-8");
}

void TstPlanningXlsx::spreadsheetProgramGetsTheSameFigures()
{
    QFETCH(QByteArray, locale);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice (soffice) is not installed: the outside check of the figures is skipped");

    // The workbook as a user left it: a higher sales tax rate, another labour
    // share and no raise of the profit tax rate (an elasticity of #DIV/0!).
    Workbook book = makePlanningWorkbook();
    book.setNumber(at(book, SheetCalculation, "C23"), 0.06);
    book.setNumber(at(book, SheetGivens, "C7"), 0.55);
    book.setNumber(at(book, SheetCalculation, "B55"), 0.0);
    // Formulas a user adds, with functions, ranges, comparisons, powers and
    // texts, in Russian names and separators.
    const CellRef sum = at(book, SheetResults, "E2");
    const CellRef check = at(book, SheetResults, "E3");
    const CellRef average = at(book, SheetResults, "E4");
    const CellRef verdict = at(book, SheetResults, "E5");
    QVERIFY(!book.setFormula(sum, QStringLiteral("=ОКРУГЛ(СУММ('Расчет'!D12:D14;'Расчет'!D15)/МАКС(1;2);2)")));
    QVERIFY(!book.setFormula(check, QStringLiteral("=ЕСЛИ(ABS('Дано'!C6+'Дано'!C7+'Дано'!C8-100%)<0,001;1;0)")));
    QVERIFY(!book.setFormula(average, QStringLiteral("=СРЗНАЧ('Расчет'!D17:D20)^2/МИН('Расчет'!C23:C25)")));
    QVERIFY(!book.setFormula(verdict, QStringLiteral("=ЕСЛИ(D2>=30%;\"бремя \"&\"высокое\";\"низкое\")")));
    QVERIFY(book.value(sum).isNumber() && book.value(check) == Value(0.0) && book.value(average).isNumber());
    QCOMPARE(book.value(verdict), Value(QStringLiteral("бремя высокое")));

    // With our results stored, and with none, so that the figures can only
    // be the spreadsheet program's own.
    const QString withResults = m_dir.filePath(QStringLiteral("cached.xlsx"));
    const QString formulasOnly = m_dir.filePath(QStringLiteral("formulas.xlsx"));
    exportWorkbookXlsx(book, withResults);
    exportWorkbookXlsx(book, formulasOnly, XlsxOptions{false});

    const QString profile = m_dir.filePath(QStringLiteral("profile"));
    writeRecalculatingProfile(profile);
    const QString out = m_dir.filePath(QStringLiteral("csv"));
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(locale));
    environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
    office.setProcessEnvironment(environment);
    office.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile).toString(),
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           // comma, quote, UTF-8, from line 1, raw values, every sheet to a file of its own
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1"),
                           QStringLiteral("--outdir"), out, withResults, formulasOnly});
    QVERIFY(office.waitForFinished(100000));
    QCOMPARE(office.exitCode(), 0);

    int compared = 0;
    int errors = 0;
    int texts = 0;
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
                if (ours.isText()) {
                    QCOMPARE(text, ours.text());
                    ++texts;
                    continue;
                }
                if (ours.isError()) {
                    QCOMPARE(text, errorCode(ours.error()));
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
                const double theirs = text.replace(u',', u'.').toDouble(&ok);
                QVERIFY2(ok, qPrintable(where + QStringLiteral(": ") + text));
                QVERIFY2(cents(theirs) == cents(ours.number() * scale),
                         qPrintable(where + QStringLiteral(": %1 against %2").arg(theirs).arg(ours.number() * scale)));
                ++compared;
            }
        }
    }
    // 34 formulas of the workbook and 4 of the user's in each of the two
    // files, E1 of them the division by zero, one of the user's a text.
    QCOMPARE(compared, 2 * 36);
    QCOMPARE(errors, 2 * 1);
    QCOMPARE(texts, 2 * 1);
}

void TstPlanningXlsx::unwritablePlaceIsReported()
{
    const QString path = m_dir.filePath(QStringLiteral("нет такой папки/книга.xlsx"));
    QString failure;
    try {
        exportPlanningWorkbookXlsx(path);
    } catch (const WorkbookError &e) {
        failure = e.message();
    }
    QVERIFY(failure.startsWith(QStringLiteral("Не удалось сохранить книгу в файл «%1»").arg(path)));
    QVERIFY(failure.contains(QStringLiteral("нет такой папки")));
    QVERIFY(!QFile::exists(path));
}

// Runs in a Russian session as the program does: the application object
// takes the user's locale, and the program sets the C library's numbers
// back to "C" right after.
TARVO_TEST_CUSTOM_MAIN
{
    qputenv("LC_ALL", "ru_RU.UTF-8");
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    TstPlanningXlsx test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_planning_xlsx.moc"
