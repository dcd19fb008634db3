// The report layer's pagination and placing: bands on pages, fields and
// sums from their sources, text wrapped and cut to its box, widths that
// follow the text, items switched off.
#include "tests/common/TestMain.h"
#include "data/Money.h"
#include "report/LayoutBuilder.h"
#include "report/Paginator.h"
#include "report/ReportError.h"
#include "report/RowSource.h"
#include "report/TextMeasurer.h"

#include <QGuiApplication>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::report;
using namespace tarvo::report::build;

namespace {

// A list report: title 30 mm, column header 10 mm with a line under it,
// detail 10 mm, summary `summaryHeight` mm with a line over it; A4 with
// 10 mm margins, so 277 mm of printable height.
Layout listLayout(double summaryHeight = 20.0)
{
    Layout l;
    l.name = QStringLiteral("qrList");
    l.driver = QStringLiteral("rows");
    l.bands = {
        Band{QStringLiteral("Title"), BandKind::Title, 30.0, false, false,
             {Item{QStringLiteral("Heading"), label(QStringLiteral("Список")), at(5.0, 2.0, 6.0)},
              Item{QStringLiteral("FirstName"), field(QStringLiteral("rows"), QStringLiteral("NAME")), at(5.0, 12.0, 5.0)}}},
        Band{QStringLiteral("Header"), BandKind::ColumnHeader, 10.0, false, true,
             {Item{QStringLiteral("Caption"), label(QStringLiteral("Имя")), at(5.0, -0.3, 5.0)}}},
        Band{QStringLiteral("Detail"), BandKind::Detail, 10.0, false, false,
             {Item{QStringLiteral("Name"), field(QStringLiteral("rows"), QStringLiteral("NAME")), at(5.0, 1.0, 5.0)},
              Item{QStringLiteral("Amount"), field(QStringLiteral("rows"), QStringLiteral("AMOUNT")), rightAt(150.0, 1.0, 5.0)}}},
        Band{QStringLiteral("Summary"), BandKind::Summary, summaryHeight, true, false,
             {Item{QStringLiteral("Total"), sum(QStringLiteral("rows"), QStringLiteral("AMOUNT")), rightAt(150.0, 1.0, 5.0)},
              Item{QStringLiteral("LastName"), field(QStringLiteral("rows"), QStringLiteral("NAME")), at(5.0, 8.0, 5.0)}}},
    };
    return l;
}

VectorRows numberedRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{QStringLiteral("r%1").arg(i + 1), QVariant::fromValue(Money::fromRaw(5000))};
    return VectorRows({QStringLiteral("NAME"), QStringLiteral("AMOUNT")}, rows);
}

// A layout of one title band holding `item`, with the report font Arial 10.
Layout oneItem(const Item &item)
{
    Layout l;
    l.name = QStringLiteral("qrOne");
    l.bands = {Band{QStringLiteral("Title"), BandKind::Title, 100.0, false, false, {item}}};
    return l;
}

} // namespace

Q_DECLARE_METATYPE(tarvo::report::Box)

class TestReportPagination : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void bandsOnPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("summaryHeight");
        QTest::addColumn<QList<int>>("rowsPerPage");
        QTest::addColumn<int>("summaryPage");
        // Page 1 holds 23 rows below title and header (10 + 40 + 230 = 280 mm);
        // further pages 26 below the header (10 + 10 + 260 = 280 mm).
        QTest::newRow("no row") << 0 << 20.0 << QList<int>{0} << 0;
        QTest::newRow("one row") << 1 << 20.0 << QList<int>{1} << 0;
        QTest::newRow("summary pushed to a page of its own") << 23 << 20.0 << QList<int>{23, 0} << 1;
        QTest::newRow("summary ending exactly at the bottom margin") << 22 << 17.0 << QList<int>{22} << 0;
        QTest::newRow("eighty rows") << 80 << 20.0 << QList<int>{23, 26, 26, 5} << 3;
    }
    void bandsOnPages()
    {
        QFETCH(int, rows);
        QFETCH(double, summaryHeight);
        QFETCH(QList<int>, rowsPerPage);
        QFETCH(int, summaryPage);
        const VectorRows source = numberedRows(rows);
        Env env;
        env.sources.insert(QStringLiteral("rows"), &source);
        TextMeasurer measurer;
        const PreparedDocument doc = Paginator::run(listLayout(summaryHeight), env, measurer);

        QCOMPARE(doc.pageCount(), int(rowsPerPage.size()));
        // Bands in printing order, each directly below the one before.
        QList<int> details(doc.pageCount(), 0);
        int expectedRow = 0;
        for (const Section &s : doc.sections) {
            if (s.kind == BandKind::Detail) {
                ++details[s.page];
                QCOMPARE(s.row, expectedRow++);
            }
        }
        QCOMPARE(details, rowsPerPage);
        QCOMPARE(expectedRow, rows);

        // The title only on page 1; the column header at the top of every page.
        QCOMPARE(doc.findAll(QStringLiteral("Heading")).size(), 1);
        const auto captions = doc.findAll(QStringLiteral("Caption"));
        QCOMPARE(captions.size(), doc.pageCount());
        QCOMPARE(captions[0]->rect.top(), 10.0 + 30.0 - 0.3);
        for (int page = 1; page < doc.pageCount(); ++page)
            QCOMPARE(doc.find(QStringLiteral("Caption"), page)->rect.top(), 10.0 - 0.3);

        // The summary once, after the last row, on its page.
        const auto totals = doc.findAll(QStringLiteral("Total"));
        QCOMPARE(totals.size(), 1);
        QVERIFY(doc.find(QStringLiteral("Total"), summaryPage));
        const Section &last = doc.sections.last();
        QCOMPARE(last.kind, BandKind::Summary);
        QCOMPARE(last.page, summaryPage);
        double bottomOfLastRow = 10.0 + (summaryPage == 0 ? 40.0 : 10.0);
        bottomOfLastRow += 10.0 * rowsPerPage[summaryPage];
        QCOMPARE(totals[0]->rect.top(), bottomOfLastRow + 1.0);
        QVERIFY(totals[0]->rect.top() - 1.0 + summaryHeight <= 287.0 + 1e-9);
        // 0.5 per row, added exactly.
        QCOMPARE(totals[0]->text(), rows == 0 ? QStringLiteral("0") : QString::number(rows * 0.5).replace('.', ','));

        // Title fields show the first row, summary fields the last.
        QCOMPARE(doc.find(QStringLiteral("FirstName"))->text(), rows ? QStringLiteral("r1") : QString());
        QCOMPARE(doc.find(QStringLiteral("LastName"), summaryPage)->text(),
                 rows ? QStringLiteral("r%1").arg(rows) : QString());
    }

    void bandLines()
    {
        const VectorRows source = numberedRows(30);
        Env env;
        env.sources.insert(QStringLiteral("rows"), &source);
        TextMeasurer measurer;
        const PreparedDocument doc = Paginator::run(listLayout(), env, measurer);
        // The header's line along its bottom edge on both pages, the
        // summary's along its top edge, each the printable width.
        for (int page = 0; page < 2; ++page) {
            const Primitive *line = doc.find(QStringLiteral("Header"), page);
            QVERIFY(line);
            QCOMPARE(line->kind, Primitive::Kind::Line);
            QCOMPARE(line->rect.top(), (page == 0 ? 50.0 : 20.0));
            QCOMPARE(line->rect.left(), 10.0);
            QCOMPARE(line->rect.width(), 190.0);
        }
        const Primitive *over = doc.find(QStringLiteral("Summary"), 1);
        QVERIFY(over);
        QCOMPARE(over->rect.top(), 20.0 + 7 * 10.0);
    }

    void fixedBoxWrapsAndCuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("height");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << QStringLiteral("Иванов Иван") << 5.6 << QStringList{"Иванов Иван"};
        QTest::newRow("one line of two") << QStringLiteral("Константинопольский Вячеслав Александрович")
                                         << 5.6 << QStringList{"Константинопольский"};
        QTest::newRow("all three lines") << QStringLiteral("Константинопольский Вячеслав Александрович")
                                         << 13.0 << QStringList{"Константинопольский", "Вячеслав", "Александрович"};
        QTest::newRow("hard break, trailing one dropped")
            << QStringLiteral("125009, Москва\r\nул. Тверская\r\n") << 20.0
            << QStringList{"125009, Москва", "ул. Тверская"};
        QTest::newRow("hard break cut to the box") << QStringLiteral("125009, Москва\r\nул. Тверская\r\n") << 5.6
                                                   << QStringList{"125009, Москва"};
        // A word wider than the box is broken at the box's edge and goes on
        // on the next line; cut, like any text, to the lines that fit.
        QTest::newRow("word wider than the box")
            << QStringLiteral("Я Ааааааааааааааааааааааааааааааааааааааа б") << 20.0
            << QStringList{"Я", "Ааааааааааааааааааа", "аааааааааааааааааааа", "б"};
        QTest::newRow("word wider than a one-line box")
            << QStringLiteral("Ааааааааааааааааааааааааааааааааааааааа") << 5.6 << QStringList{"Ааааааааааааааааааа"};
    }
    void fixedBoxWrapsAndCuts()
    {
        QFETCH(QString, text);
        QFETCH(double, height);
        QFETCH(QStringList, lines);
        // 40 mm wide: "Константинопольский" fits alone, not with the next word.
        Item item{QStringLiteral("Box"), label(text), span(0.0, 40.0, 0.0, height, Align::Centre), true};
        TextMeasurer measurer;
        const PreparedDocument doc = Paginator::run(oneItem(item), Env{}, measurer);
        const Primitive *p = doc.find(QStringLiteral("Box"));
        QVERIFY(p);
        // The box keeps its size whatever the text.
        QCOMPARE(p->rect, QRectF(10.0, 10.0, 40.0, height));
        QVERIFY(p->framed);
        for (int i = 0; i < p->lines.size(); ++i) {
            // Clear of the frame's line.
            QVERIFY2(p->lineWidths[i] <= 39.6 + 1e-6, qPrintable(p->lines[i]));
            // Centred in the box.
            QCOMPARE(p->lineLeft(i) + p->lineWidths[i] / 2.0, 30.0);
            QVERIFY(p->lineTop(i) - p->rect.top() + p->lineHeight <= height + 1e-6 || i == 0);
        }
        QCOMPARE(p->lines, lines);
    }

    void widthFollowsText_data()
    {
        QTest::addColumn<int>("align");
        QTest::newRow("left edge kept") << int(Align::Left);
        QTest::newRow("right edge kept") << int(Align::Right);
    }
    void widthFollowsText()
    {
        QFETCH(int, align);
        // Right-aligned, the text grows leftwards from 100 mm.
        const Box box = Align(align) == Align::Left ? at(40.0, 5.0, 4.5) : rightAt(100.0, 5.0, 4.5);
        TextMeasurer measurer;
        const QString text = QStringLiteral("Сумма налога с продаж, подлежащая взносу в бюджет");
        const PreparedDocument doc = Paginator::run(oneItem(Item{QStringLiteral("T"), label(text), box}), Env{}, measurer);
        const Primitive *p = doc.find(QStringLiteral("T"));
        QVERIFY(p);
        QCOMPARE(p->lines, QStringList{text});
        const double width = measurer.width(FontDef{}, text);
        QVERIFY(width > 60.0);
        QCOMPARE(p->rect.width(), width);
        if (Align(align) == Align::Left)
            QCOMPARE(p->rect.left(), 50.0);
        else
            QCOMPARE(p->rect.right(), 110.0);
        QCOMPARE(p->rect.top(), 15.0);
    }

    // A text wider than its room: a number is made smaller, keeping its
    // anchor, down to 6 pt and broken into lines below that; any other text
    // wraps and is cut; a text marked to shrink is made smaller first.
    void textFitsItsRoom_data()
    {
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");        // printed lines
        QTest::addColumn<bool>("smaller");     // below the report's 10 pt
        QTest::addColumn<bool>("whole");       // every character printed
        const QString amount = QStringLiteral("999999999999,99");
        const QString name = QStringLiteral("Константинопольский Вячеслав");
        // 28.4 mm at 10 pt, 17.1 mm at 6 pt.
        QTest::newRow("amount that fits") << rightAt(100, 0, 4.5).from(60) << amount << 1 << false << true;
        QTest::newRow("amount, right edge kept") << rightAt(100, 0, 4.5).from(80) << amount << 1 << true << true;
        QTest::newRow("amount, left edge kept") << at(20, 0, 4.5).until(40) << amount << 1 << true << true;
        QTest::newRow("amount in a centred box") << span(20, 40, 0, 4.5, Align::Centre) << amount << 1 << true << true;
        QTest::newRow("centred box with room beside it")
            << span(30, 40, 0, 4.5, Align::Centre).from(25).until(45) << amount << 1 << true << true;
        QTest::newRow("amount too wide at 6 pt, two lines")
            << rightAt(100, 0, 4.5).from(88).down(6) << amount << 2 << true << true;
        QTest::newRow("digits too many for the room, their start")
            << at(20, 0, 4.5).until(35) << QStringLiteral("12345678901234567890123456789012345678901234567890") << 1
            << true << false;
        QTest::newRow("text wraps down its room") << at(20, 0, 4.5).until(60).down(10) << name << 2 << false << true;
        QTest::newRow("text cut to one line") << at(20, 0, 4.5).until(60) << name << 1 << false << false;
        QTest::newRow("text marked to shrink") << at(20, 0, 4.5).until(60).shrinking() << name << 1 << true << true;
        QTest::newRow("text too long even at 6 pt")
            << at(20, 0, 4.5).until(35).shrinking() << name << 1 << true << false;
    }
    void textFitsItsRoom()
    {
        QFETCH(Box, box);
        QFETCH(QString, text);
        QFETCH(int, lines);
        QFETCH(bool, smaller);
        QFETCH(bool, whole);
        TextMeasurer measurer;
        const PreparedDocument doc = Paginator::run(oneItem(Item{QStringLiteral("T"), label(text), box}), Env{}, measurer);
        const Primitive *p = doc.find(QStringLiteral("T"));
        QVERIFY(p);
        QCOMPARE(p->lines.size(), lines);
        QCOMPARE(p->font.pointSize < 10.0, smaller);
        QVERIFY(p->font.pointSize >= Box::MinPointSize);
        const QString printed = p->lines.join(text.contains(QLatin1Char(' ')) ? QStringLiteral(" ") : QString());
        QCOMPARE(printed == text, whole);
        QVERIFY(text.startsWith(printed));
        // The room on the page, 10 mm in: every line inside it, at its anchor.
        const double roomLeft = 10.0 + (box.roomLeft != Box::NoEdge ? box.roomLeft : box.x);
        const double roomRight = 10.0 + (box.roomRight != Box::NoEdge ? box.roomRight
                                                                      : (box.autoWidth ? box.x : box.x + box.w));
        const double roomBottom = 10.0 + (box.roomBottom != Box::NoEdge ? box.roomBottom : box.y + box.h);
        for (int i = 0; i < p->lines.size(); ++i) {
            const double left = p->lineLeft(i);
            const double right = left + p->lineWidths[i];
            QVERIFY2(left >= roomLeft - 1e-6 && right <= roomRight + 1e-6, qPrintable(p->lines[i]));
            QVERIFY(p->lineTop(i) + p->lineHeight <= roomBottom + 1e-6 || i == 0);
            if (box.align == Align::Right)
                QCOMPARE(right, 10.0 + box.x);
            else if (box.align == Align::Left)
                QCOMPARE(left, 10.0 + box.x);
            else
                QVERIFY(std::abs((left + right) / 2.0 - (10.0 + box.x + box.w / 2.0)) < 1e-6);
        }
        // A single line made smaller keeps the baseline of the report's size.
        if (smaller && lines == 1) {
            const double baseline = 10.0 + box.y + measurer.ascent(FontDef{});
            QVERIFY(std::abs(p->lineTop(0) + measurer.ascent(p->font) - baseline) < 1e-6);
        }
        // The largest size that fits: a tenth of a point more would not.
        if (smaller && lines == 1 && whole) {
            FontDef bigger = p->font;
            bigger.pointSize += 0.1;
            const double room = box.align == Align::Right ? roomRight - roomLeft
                : box.align == Align::Left                ? roomRight - (10.0 + box.x)
                                                          : p->rect.width();
            if (box.align != Align::Centre)
                QVERIFY(measurer.width(bigger, text) > room);
        }
    }

    void itemSwitchedOff()
    {
        Layout l = oneItem(Item{QStringLiteral("Doplata"), expr(QStringLiteral("Doplata")), rightAt(100, 0, 4.5)});
        l.bands[0].items << Item{QStringLiteral("Zachet"), expr(QStringLiteral("Zachet")), rightAt(100, 5, 4.5)};
        Env env;
        env.expressions.insert(QStringLiteral("Doplata"), QStringLiteral("12,5"));
        env.expressions.insert(QStringLiteral("Zachet"), QStringLiteral("-12,5"));
        env.switches.insert(QStringLiteral("Zachet"), false);
        TextMeasurer measurer;
        const PreparedDocument doc = Paginator::run(l, env, measurer);
        QCOMPARE(doc.find(QStringLiteral("Doplata"))->text(), QStringLiteral("12,5"));
        QVERIFY(!doc.find(QStringLiteral("Zachet")));
    }

    void sumsAndFieldsOfOtherSources()
    {
        // Floating-point values summed as such and printed with 15 digits;
        // a null counts as 0. A field of a source other than the driving one
        // shows that source's current row.
        const VectorRows floats({QStringLiteral("X")}, {{0.1}, {QVariant()}, {0.2}});
        const VectorRows setup({QStringLiteral("NAME")}, {{QStringLiteral("первая")}, {QStringLiteral("вторая")}}, 1);
        Layout l = oneItem(Item{QStringLiteral("S"), sum(QStringLiteral("f"), QStringLiteral("X")), at(0, 0, 5)});
        l.bands[0].items << Item{QStringLiteral("N"), field(QStringLiteral("s"), QStringLiteral("name")), at(0, 10, 5)};
        Env env;
        env.sources.insert(QStringLiteral("f"), &floats);
        env.sources.insert(QStringLiteral("s"), &setup);
        TextMeasurer measurer;
        const PreparedDocument doc = Paginator::run(l, env, measurer);
        QCOMPARE(doc.find(QStringLiteral("S"))->text(), QStringLiteral("0,3"));
        QCOMPARE(doc.find(QStringLiteral("N"))->text(), QStringLiteral("вторая"));
    }

    void missingFieldOrSourceIsAnError()
    {
        const VectorRows rows({QStringLiteral("A")}, {{1}});
        Env env;
        env.sources.insert(QStringLiteral("rows"), &rows);
        TextMeasurer measurer;
        const Layout wrongField = oneItem(Item{QStringLiteral("F"), field(QStringLiteral("rows"), QStringLiteral("B")), at(0, 0, 5)});
        QVERIFY_THROWS_EXCEPTION(ReportError, Paginator::run(wrongField, env, measurer));
        const Layout wrongSource = oneItem(Item{QStringLiteral("F"), field(QStringLiteral("other"), QStringLiteral("A")), at(0, 0, 5)});
        QVERIFY_THROWS_EXCEPTION(ReportError, Paginator::run(wrongSource, env, measurer));
    }
};

TARVO_TEST_CUSTOM_MAIN
{
    QGuiApplication app(argc, argv);
    TestReportPagination test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_report_pagination.moc"
