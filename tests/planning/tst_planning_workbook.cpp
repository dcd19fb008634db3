/*
 * Checks the planning workbook's calculation engine without any widgets. It covers the stored
 * figures of makePlanningWorkbook, how an input change spreads to exactly the cells that depend on
 * it, and how errors, cycles, ranges, refused formulas and relocated formulas behave. Each test
 * builds its own Workbook, either the planning one or a small sheet named "Лист", so no state
 * passes between tests. Figures are compared through the cents helper, and per-cent cells are
 * scaled by 100 first.
 */
#include "tests/common/TestMain.h"
#include "tests/planning/WorkbookCells.h"
#include "planning/PlanningWorkbook.h"
#include "planning/engine/Workbook.h"

#include <QTest>

#include <algorithm>

#include <cmath>

using namespace tarvo::planning;
using namespace tarvo::planning::cells;

namespace {

// Every number on every sheet, by cell.
QHash<CellRef, double> numbers(const Workbook &book)
{
    // Only cells whose value is a number are kept, so a cell holding text or an error value is
    // left out of the map.
    QHash<CellRef, double> out;
    for (int s = 0; s < book.sheetCount(); ++s) {
        for (const CellPos &p : book.usedCells(s)) {
            // The key joins the sheet index to the row and column from usedCells, so equal
            // positions on different sheets stay apart.
            const CellRef ref{s, p.row, p.col};
            if (book.value(ref).isNumber())
                out.insert(ref, book.value(ref).number());
        }
    }
    return out;
}

QString name(const Workbook &book, const CellRef &ref)
{
    // Builds a "Sheet!A1"-style name, so that a failing comparison of changed sets lists readable
    // cell names.
    return book.sheetName(ref.sheet) + u'!' + cellName(ref.pos());
}

} // namespace

class TstPlanningWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void storedFigures_data();
    void storedFigures();
    void sheetsAndLayout();
    void raisedSalesTaxRateChangesItsChainOnly();
    void equalRateChangesMirrorEachOther();
    void zeroRateChangeDividesByZero_data();
    void zeroRateChangeDividesByZero();
    void errorReachesEveryDependant();
    void cycleGivesAnErrorAndBreaksCleanly();
    void selfReferenceIsACycle();
    void formulaEnteredBeforeItsInputs();
    void refusedFormulaKeepsTheCell();
    void textInAnInputGivesValueError();
    void resultsDoNotDependOnTypingOrder();
    void rangesFollowTheirCells();
    void newCycleIsToldOnce();
    void copiedFormulaMovesItsReferences();
};

void TstPlanningWorkbook::storedFigures_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<double>("expected");

    // Sheet names are UTF-8 byte strings, converted here so the rows can carry them as QString.
    const QString calc = QString::fromUtf8(SheetCalculation);
    QTest::newRow("M") << calc << "D2" << 341333.33;
    QTest::newRow("T") << calc << "D3" << 1024000.00;
    QTest::newRow("F") << calc << "D4" << 341333.33;
    QTest::newRow("Nc") << calc << "D7" << 424067.81;
    QTest::newRow("Nfr") << calc << "D8" << 8326.67;
    QTest::newRow("Nv") << calc << "D10" << 1547619.05;
    QTest::newRow("Np") << calc << "D11" << 1143995.94;
    QTest::newRow("Nнсп") << calc << "D12" << 357142.86;
    QTest::newRow("Nнндс") << calc << "D13" << 1190476.19;
    QTest::newRow("Nвндс") << calc << "D14" << 68266.67;
    QTest::newRow("Nбндс") << calc << "D15" << 1122209.52;
    QTest::newRow("Nакциз") << calc << "D16" << 0.00;
    QTest::newRow("Nнпад") << calc << "D17" << 59523.81;
    QTest::newRow("Nесн") << calc << "D18" << 364544.00;
    QTest::newRow("Nрекл.") << calc << "D19" << 1500.00;
    QTest::newRow("Nим-во") << calc << "D20" << 6826.67;
    QTest::newRow("PV") << calc << "D34" << 2669323.87;
    QTest::newRow("V1") << calc << "D35" << 7142857.14;
    QTest::newRow("V2") << calc << "D36" << 5952380.95;
    QTest::newRow("V3") << calc << "D37" << 5952380.95;
    QTest::newRow("FR") << calc << "D38" << 3813319.81;
    QTest::newRow("C") << calc << "D39" << 2130734.48;
    QTest::newRow("P") << calc << "D40" << 2669323.87;
    QTest::newRow("N") << calc << "D41" << 3055742.80;
    QTest::newRow("R") << calc << "D42" << 0.36;
    QTest::newRow("E1") << calc << "D43" << -2.33;
    QTest::newRow("P1'") << calc << "D45" << 2478657.88;
    QTest::newRow("dP1") << calc << "D46" << 190665.99;
    const QString results = QString::fromUtf8(SheetResults);
    // NB in per cent: 40.74 %.
    QTest::newRow("NB") << results << "D2" << 0.4074;
    QTest::newRow("N0") << results << "D3" << 3055742.80;
    QTest::newRow("PV0") << results << "D4" << 2669323.87;
}

void TstPlanningWorkbook::storedFigures()
{
    QFETCH(QString, sheet);
    QFETCH(QString, cell);
    QFETCH(double, expected);
    // A fresh workbook for each row, so no earlier row can change the figures.
    const Workbook book = makePlanningWorkbook();
    const CellRef ref = at(book, sheet.toUtf8().constData(), cell.toLatin1().constData());
    // Every listed figure must come from a formula, not from a typed number.
    QCOMPARE(book.cell(ref)->kind, Cell::Kind::Formula);
    const Value v = book.value(ref);
    QVERIFY(v.isNumber());
    // A format ending in % marks a per-cent cell. Both sides are then scaled by 100, so NB is
    // compared as 40.74 rather than 0.4074.
    const bool percent = book.style(ref).format.endsWith(u'%');
    if (percent)
        QCOMPARE(cents(v.number() * 100.0), cents(expected * 100.0));
    else
        QCOMPARE(cents(v.number()), cents(expected));
}

void TstPlanningWorkbook::sheetsAndLayout()
{
    const Workbook book = makePlanningWorkbook();
    QCOMPARE(book.sheetCount(), 3);
    QCOMPARE(book.sheetName(0), QStringLiteral("Требуется определить"));
    QCOMPARE(book.sheetName(1), QStringLiteral("Дано"));
    QCOMPARE(book.sheetName(2), QStringLiteral("Расчет"));
    // Index 2 is the calculation sheet.
    QCOMPARE(book.activeSheet(), 2);
    QCOMPARE(book.columnWidth(2, 2), 73.86);
    QVERIFY(book.layout(2).hiddenColumns.contains(10));
    QCOMPARE(book.layout(0).textBoxes.size() + book.layout(1).textBoxes.size() + book.layout(2).textBoxes.size(), 7);
    QCOMPARE(book.style(at(book, SheetCalculation, "C23")).format, QStringLiteral("0.00%"));
    QCOMPARE(book.style(at(book, SheetCalculation, "D34")).format, QStringLiteral("#,##0.00"));
    // Stored formulas qualify references with a sheet name, even references to the formula's own
    // sheet.
    QCOMPARE(book.cell(at(book, SheetCalculation, "D12"))->text,
             QStringLiteral("=('Дано'!C5*'Расчет'!C23)/(100%+'Расчет'!C23)"));
}

void TstPlanningWorkbook::raisedSalesTaxRateChangesItsChainOnly()
{
    Workbook book = makePlanningWorkbook();
    // Snapshots every number before and after one input change. Comparing the two finds exactly
    // the cells the change reached.
    const QHash<CellRef, double> before = numbers(book);
    const double oldNsp = book.value(at(book, SheetCalculation, "D12")).number();
    book.setNumber(at(book, SheetCalculation, "C23"), 0.08);
    const QHash<CellRef, double> after = numbers(book);
    QCOMPARE(after.size(), before.size());

    QSet<QString> changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // QHash::value returns 0.0 for a missing key. A cell that stopped being a number therefore
        // counts as changed unless it was zero before.
        const double now = after.value(it.key());
        // The tolerance is relative, 1e-9 of the old value, with a floor of 1e-9 for values below
        // 1. Recalculation noise is thus not counted as a change.
        if (std::fabs(now - it.value()) > 1e-9 * std::max(1.0, std::fabs(it.value())))
            changed.insert(name(book, it.key()));
    }
    const QString c = QString::fromUtf8(SheetCalculation) + u'!';
    const QString r = QString::fromUtf8(SheetResults) + u'!';
    // Any extra or missing name fails the comparison, so a change that spreads too far or not far
    // enough is caught.
    const QSet<QString> expected{
        c + "C23",                                             // the rate typed
        c + "D12", c + "D35",                                  // Nнсп, V1
        c + "D13", c + "D15", c + "D10",                       // Nнндс, Nбндс, Nv
        c + "D36", c + "D37", c + "D17", c + "D7", c + "D39",  // V2, V3, Nнпад, Nc, C
        c + "D38", c + "D11", c + "D40", c + "D34",            // FR, Np, P, PV
        c + "D41", c + "D42",                                  // N, R
        c + "D45", c + "D46", c + "D49", c + "D50",            // P1', dP1, P2', dP2
        r + "D2", r + "D3", r + "D4",                          // NB, N0, PV0
    };
    QCOMPARE(changed, expected);
    QVERIFY(book.value(at(book, SheetCalculation, "D12")).number() > oldNsp);
}

void TstPlanningWorkbook::equalRateChangesMirrorEachOther()
{
    const Workbook book = makePlanningWorkbook();
    auto number = [&book](const char *cell) { return book.value(at(book, SheetCalculation, cell)).number(); };
    // The stored raise and lowering are the same size, so the two scenarios are symmetric about
    // the base profit P in D40.
    QCOMPARE(number("B55"), number("C55"));
    QCOMPARE(cents(number("D50")), -cents(number("D46")));   // dP2 = -dP1
    QCOMPARE(cents(number("D47")), -cents(number("D43")));   // E2 = -E1
    // P2' − P equals P − P1', so the profit moves by the same amount either way, and the raise
    // lifts it.
    QCOMPARE(cents(number("D49") - number("D40")), cents(number("D40") - number("D45")));
    QVERIFY(number("D49") > number("D40"));
}

void TstPlanningWorkbook::zeroRateChangeDividesByZero_data()
{
    QTest::addColumn<QString>("rateChange");
    QTest::addColumn<QString>("profitChange");
    QTest::addColumn<QString>("elasticity");
    QTest::addColumn<QString>("otherElasticity");

    // Each row zeroes one rate change. It names the profit change and elasticity that follow from
    // it, and the other scenario's elasticity, which must stay a number.
    QTest::newRow("raised by 0") << "B55" << "D46" << "D43" << "D47";
    QTest::newRow("lowered by 0") << "C55" << "D50" << "D47" << "D43";
}

void TstPlanningWorkbook::zeroRateChangeDividesByZero()
{
    QFETCH(QString, rateChange);
    QFETCH(QString, profitChange);
    QFETCH(QString, elasticity);
    QFETCH(QString, otherElasticity);
    Workbook book = makePlanningWorkbook();
    auto ref = [&book](const QString &cell) { return at(book, SheetCalculation, cell.toLatin1().constData()); };
    book.setNumber(ref(rateChange), 0.0);
    // A zero rate change leaves the profit change at exactly zero, while the elasticity becomes
    // the Div0 error.
    QCOMPARE(book.value(ref(profitChange)), Value(0.0));
    QCOMPARE(book.value(ref(elasticity)), Value(ErrorCode::Div0));
    QCOMPARE(errorText(book.value(ref(elasticity)).error()), QStringLiteral("#ДЕЛ/0!"));
    QVERIFY(book.value(ref(otherElasticity)).isNumber());
    // A rate change again mends it.
    book.setNumber(ref(rateChange), 0.05);
    QCOMPARE(cents(book.value(ref(elasticity)).number()), -cents(book.value(ref(otherElasticity)).number()));
}

void TstPlanningWorkbook::errorReachesEveryDependant()
{
    Workbook book = makePlanningWorkbook();
    // Without a labour share nothing built on M and F computes.
    book.setNumber(at(book, SheetGivens, "C7"), 0.0);
    for (const char *cell : {"D2", "D4", "D14", "D15", "D20", "D8", "D39", "D38", "D11", "D40", "D34", "D41"})
        QCOMPARE(book.value(at(book, SheetCalculation, cell)), Value(ErrorCode::Div0));
    QCOMPARE(book.value(at(book, SheetResults, "D2")), Value(ErrorCode::Div0));
    // T does not read the share.
    QCOMPARE(book.value(at(book, SheetCalculation, "D3")), Value(1024000.0));
    // Restoring 0.6 recomputes the whole chain back to the stored N0.
    book.setNumber(at(book, SheetGivens, "C7"), 0.6);
    QCOMPARE(cents(book.value(at(book, SheetResults, "D3")).number()), cents(3055742.80));
}

void TstPlanningWorkbook::cycleGivesAnErrorAndBreaksCleanly()
{
    Workbook book = makePlanningWorkbook();
    const CellRef t = at(book, SheetCalculation, "D3");
    const CellRef labour = at(book, SheetGivens, "C4");
    // The salary made to depend on the labour cost it feeds: T -> L -> T.
    QVERIFY(!book.setFormula(labour, QStringLiteral("='Расчет'!D3/128")));
    QCOMPARE(book.value(labour), Value(ErrorCode::Circular));
    QCOMPARE(book.value(t), Value(ErrorCode::Circular));
    QCOMPARE(errorText(ErrorCode::Circular), QStringLiteral("#ЦИКЛ!"));
    // What reads the cycle shows the error too; what does not, keeps its value.
    QCOMPARE(book.value(at(book, SheetResults, "D3")), Value(ErrorCode::Circular));
    // D12 reads only C5 and C23, both outside the cycle, so it keeps its stored value.
    QCOMPARE(cents(book.value(at(book, SheetCalculation, "D12")).number()), cents(357142.86));
    // A number typed over the formula ends the cycle and the figures return.
    book.setNumber(labour, 8000);
    QCOMPARE(book.value(t), Value(1024000.0));
    QCOMPARE(cents(book.value(at(book, SheetResults, "D3")).number()), cents(3055742.80));
}

void TstPlanningWorkbook::selfReferenceIsACycle()
{
    Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист"));
    book.setNumber({s, 0, 0}, 5);
    // B1 reads itself, a one-cell cycle, and the formula is still accepted.
    QVERIFY(!book.setFormula({s, 0, 1}, QStringLiteral("=B1+A1")));
    QCOMPARE(book.value({s, 0, 1}), Value(ErrorCode::Circular));
    book.setNumber({s, 0, 0}, 6); // recalculating a cycle ends, the error stays
    QCOMPARE(book.value({s, 0, 1}), Value(ErrorCode::Circular));
    // Dropping the self-reference clears the error: 6 × 2 = 12.
    QVERIFY(!book.setFormula({s, 0, 1}, QStringLiteral("=A1*2")));
    QCOMPARE(book.value({s, 0, 1}), Value(12.0));
}

void TstPlanningWorkbook::formulaEnteredBeforeItsInputs()
{
    Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист"));
    // C1 = B1 + A1, B1 = A1 * 2: computed in dependency order whatever the
    // order of entry, and again on every change of A1.
    QVERIFY(!book.setFormula({s, 0, 2}, QStringLiteral("=B1+A1")));
    QVERIFY(!book.setFormula({s, 0, 1}, QStringLiteral("=A1*2")));
    // An empty A1 reads as 0, so both formulas give 0 before A1 is set.
    QCOMPARE(book.value({s, 0, 2}), Value(0.0));
    book.setNumber({s, 0, 0}, 3);
    QCOMPARE(book.value({s, 0, 1}), Value(6.0));
    QCOMPARE(book.value({s, 0, 2}), Value(9.0));
    // Clearing A1 empties it again, so it reads as 0 and C1 returns to 0.
    book.clear({s, 0, 0});
    QCOMPARE(book.value({s, 0, 2}), Value(0.0));
}

void TstPlanningWorkbook::refusedFormulaKeepsTheCell()
{
    Workbook book = makePlanningWorkbook();
    const CellRef ref = at(book, SheetCalculation, "D12");
    const QString before = book.cell(ref)->text;
    const auto error = book.setFormula(ref, QStringLiteral("=(C23*"));
    QVERIFY(error.has_value());
    // 6 is the length of the six-character entry "=(C23*", so it points just past its last
    // character.
    QCOMPARE(int(error->position), 6);
    QCOMPARE(book.cell(ref)->text, before);
    // The cell still follows its inputs.
    book.setNumber(at(book, SheetCalculation, "C23"), 0.0);
    QCOMPARE(book.value(ref), Value(0.0));
}

void TstPlanningWorkbook::textInAnInputGivesValueError()
{
    Workbook book = makePlanningWorkbook();
    // Text in the worker count makes T, which reads it, the Value error, and that error reaches NB
    // on the results sheet.
    book.setText(at(book, SheetGivens, "C3"), QStringLiteral("много"));
    QCOMPARE(book.value(at(book, SheetCalculation, "D3")), Value(ErrorCode::Value));
    QCOMPARE(book.value(at(book, SheetResults, "D2")), Value(ErrorCode::Value));
}

void TstPlanningWorkbook::resultsDoNotDependOnTypingOrder()
{
    // A cycle A1 <-> B1, a formula reading it after a division by zero, and
    // a sum over all three: typed in every order, the same results.
    const QList<std::pair<CellPos, QString>> formulas = {
        {{0, 2}, QStringLiteral("=1/0+A1")},
        {{0, 0}, QStringLiteral("=B1")},
        {{0, 1}, QStringLiteral("=A1")},
        {{0, 3}, QStringLiteral("=СУММ(A1:C1)")},
    };
    // The list starts sorted, so next_permutation visits all 4! = 24 orders before it returns
    // false.
    QList<int> order = {0, 1, 2, 3};
    int orders = 0;
    do {
        Workbook book;
        const int s = book.addSheet(QStringLiteral("Лист"));
        for (int i : order)
            QVERIFY(!book.setFormula({s, formulas[i].first.row, formulas[i].first.col}, formulas[i].second));
        const QString where = QStringLiteral("order %1%2%3%4").arg(order[0]).arg(order[1]).arg(order[2]).arg(order[3]);
        // A1 and B1 form the cycle in every order of entry. C1 meets 1/0 and shows Div0, not
        // Circular. D1 sums all three and shows Circular.
        QVERIFY2(book.value({s, 0, 0}) == Value(ErrorCode::Circular), qPrintable(where));
        QVERIFY2(book.value({s, 0, 1}) == Value(ErrorCode::Circular), qPrintable(where));
        QVERIFY2(book.value({s, 0, 2}) == Value(ErrorCode::Div0), qPrintable(where));
        QVERIFY2(book.value({s, 0, 3}) == Value(ErrorCode::Circular), qPrintable(where));
        // Breaking the cycle recomputes all that read it.
        book.setNumber({s, 0, 1}, 5);
        QVERIFY2(book.value({s, 0, 0}) == Value(5.0), qPrintable(where));
        QVERIFY2(book.value({s, 0, 3}) == Value(ErrorCode::Div0), qPrintable(where));
        ++orders;
    } while (std::next_permutation(order.begin(), order.end()));
    QCOMPARE(orders, 24);
}

void TstPlanningWorkbook::rangesFollowTheirCells()
{
    Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист"));
    const int other = book.addSheet(QStringLiteral("Другой"));
    // D1 sums A1:A3 on its own sheet and B1:B2 on the other. Cells inside either range that are
    // set later must still feed it.
    QVERIFY(!book.setFormula({s, 0, 3}, QStringLiteral("=СУММ(A1:A3)+СУММ('Другой'!B1:B2)")));
    book.setNumber({s, 1, 0}, 4);
    QCOMPARE(book.value({s, 0, 3}), Value(4.0));
    // B2 on the other sheet adds 10 to A2's 4, giving 14.
    book.setNumber({other, 1, 1}, 10);
    QCOMPARE(book.value({s, 0, 3}), Value(14.0));
    // A cell outside the range changes nothing; a formula inside feeds it.
    book.setNumber({s, 4, 0}, 100);
    QVERIFY(!book.setFormula({s, 2, 0}, QStringLiteral("=A5/2")));
    QCOMPARE(book.value({s, 0, 3}), Value(64.0));
    book.setNumber({s, 4, 0}, 0);
    QCOMPARE(book.value({s, 0, 3}), Value(14.0));
    // A range holding its own formula is a cycle.
    QVERIFY(!book.setFormula({s, 0, 0}, QStringLiteral("=СУММ(A1:A3)")));
    QCOMPARE(book.value({s, 0, 0}), Value(ErrorCode::Circular));
    QCOMPARE(book.value({s, 0, 3}), Value(ErrorCode::Circular));
    // Clearing A1 ends the cycle, and D1 returns to 4 + 10 = 14.
    book.clear({s, 0, 0});
    QCOMPARE(book.value({s, 0, 3}), Value(14.0));
}

void TstPlanningWorkbook::newCycleIsToldOnce()
{
    Workbook book;
    const int s = book.addSheet(QStringLiteral("Лист"));
    QVERIFY(!book.setFormula({s, 0, 0}, QStringLiteral("=B1")));
    // A formula that points at an empty cell forms no cycle, so nothing is reported.
    QVERIFY(book.takeNewCycle().isEmpty());
    QVERIFY(!book.setFormula({s, 0, 1}, QStringLiteral("=A1+1")));
    // Closing the loop reports both cells. A later call gives nothing until a cycle forms anew.
    QCOMPARE(book.takeNewCycle(), (QList<CellRef>{{s, 0, 0}, {s, 0, 1}}));
    // Changes that leave the cycle as it was tell nothing new.
    QVERIFY(!book.setFormula({s, 0, 2}, QStringLiteral("=A1")));
    QVERIFY(!book.setFormula({s, 0, 1}, QStringLiteral("=A1+2")));
    QVERIFY(book.takeNewCycle().isEmpty());
    // Broken and made again: told again.
    book.setNumber({s, 0, 1}, 1);
    QVERIFY(book.takeNewCycle().isEmpty());
    QVERIFY(!book.setFormula({s, 0, 1}, QStringLiteral("=A1")));
    QCOMPARE(book.takeNewCycle().size(), 2);
}

void TstPlanningWorkbook::copiedFormulaMovesItsReferences()
{
    Workbook book = makePlanningWorkbook();
    const CellRef from = at(book, SheetCalculation, "D17"); // =(D36*C27)/100%
    // Moving D17's formula to E18, one column right and one row down, shifts each relative
    // reference the same way: D36 → E37 and C27 → D28.
    const auto moved = book.relocatedFormula(book.cell(from)->text, from, at(book, SheetCalculation, "E18"));
    QCOMPARE(std::get<QString>(moved), QStringLiteral("=(E37*D28)/100%"));
    // Onto another sheet, references without a sheet keep naming theirs.
    const auto across = book.relocatedFormula(QStringLiteral("=D36*$C$27"), from, at(book, SheetGivens, "D17"));
    QCOMPARE(std::get<QString>(across), QStringLiteral("='Расчет'!D36*'Расчет'!$C$27"));
    // An incomplete formula yields the FormulaError alternative instead of text.
    QVERIFY(std::holds_alternative<FormulaError>(book.relocatedFormula(QStringLiteral("=D36*"), from, from)));
}

TARVO_TEST_APPLESS_MAIN(TstPlanningWorkbook)
#include "tst_planning_workbook.moc"
