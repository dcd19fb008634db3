/*
 * Drives the planning window through keys, menus, the clipboard and the formula bar, then checks
 * both what the cells show and what the workbook holds. Each test gets a new window from init and
 * loses it in cleanup, so undo history and cell changes do not carry from one test to the next.
 * Expected figures come from the start-up workbook, where Calculation C23 holds 5% and Givens C5
 * holds 7500000, shown under a Russian locale with a decimal comma. The two failure tests hook the
 * document's changed signal to throw once, then wait for the message box that reports it.
 */
#include "tests/common/TestMain.h"
#include "planning/ExcelUnit.h"
#include "planning/engine/Workbook.h"
#include "planning/ui/SheetView.h"
#include "planning/ui/WorkbookDocument.h"
#include "planning/ui/WorkbookView.h"
#include "tests/common/Modal.h"
#include "tests/planning/PlanningWindowDriver.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <stdexcept>

using namespace tarvo;
using namespace tarvo::planning;
using namespace tarvo::planning::windowtest;

// Editing the planning workbook as in a spreadsheet: per cent entry, undo,
// cut, copy and paste, the formula bar, Esc.
class TstPlanningEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void numberTypedIntoTheRateIsPerCent();
    void undoBringsBackClearedResults();
    void undoOfTypingRestoresValueAndFormat();
    void pastedFormulaMovesItsReferences();
    void cutCellsMove();
    void pasteFromAnotherProgram();
    void formulaBarShowsAndEntersTheCell();
    void formulaBarRefusalKeepsTheText();
    void escCancelsThePendingEditOnly();
    void failedEntryIsShownAfterItAndUndone();
    void failedMenuCommandIsShownAndTheMenuCloses();

private:
    // Index is one of Results, Givens or Calculation, as used by the container.
    SheetView *sheet(int index) const { return m_form->container()->sheetView(index); }
    void focusCell(SheetView *view, const char *name) { windowtest::focusCell(*m_form, view, name); }
    // The next change of the workbook fails half-way, once: the first who
    // hears of it throws "Сбой пересчёта."; `failed` tells that it did.
    void failNextChange(bool *failed)
    {
        // The form is the connection's context, so the throwing handler goes away with the form in
        // cleanup; the flag lets every later change in the same test pass through.
        connect(m_form->document(), &WorkbookDocument::changed, m_form.get(), [failed] {
            if (*failed)
                return;
            *failed = true;
            // The exception leaves the emit of changed; the tests expect the window to report its
            // text in a box and leave the workbook and undo stack as before.
            throw std::runtime_error("Сбой пересчёта.");
        });
    }

    // Made by init for each test and destroyed by cleanup.
    std::unique_ptr<TfmOle> m_form;
};

void TstPlanningEditing::initTestCase()
{
    // Russian formatting makes every expected figure use a decimal comma, as in "490654,21" and
    // "7,00%".
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstPlanningEditing::init()
{
    // A fresh window, as at start-up, for every test.
    m_form = std::make_unique<TfmOle>();
}

void TstPlanningEditing::cleanup()
{
    // Destroying the window also drops any connection failNextChange made with it as context.
    m_form.reset();
}

void TstPlanningEditing::numberTypedIntoTheRateIsPerCent()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C23");
    enterText(calc, QStringLiteral("7"));
    // A bare 7 typed into a percent cell means 7 per cent, so C23 (row 22, column 2, zero-based)
    // stores 0.07.
    QCOMPARE(shown(calc, "C23"), QStringLiteral("7,00%"));
    QCOMPARE(m_form->document()->book().value({Calculation, 22, 2}), Value(0.07));
    // Nнсп = 7 500 000 × 0,07 / 1,07
    QCOMPARE(shown(calc, "D12"), QStringLiteral("490654,21"));
}

void TstPlanningEditing::undoBringsBackClearedResults()
{
    SheetView *results = sheet(Results);
    focusCell(results, "A1");
    const Workbook &book = m_form->document()->book();
    // The 19 used cells are saved with their whole content so undo is checked cell by cell, not
    // only by count.
    const QList<CellPos> filled = book.usedCells(Results);
    QCOMPARE(filled.size(), 19);
    QList<CellContent> before;
    for (const CellPos &p : filled)
        before << book.content({Results, p.row, p.col});
    const QString nb0 = shown(results, "D2");

    // Select all then Delete clears every used cell in one undo step; D2 going blank shows the
    // view was repainted.
    QTest::keySequence(results, QKeySequence::SelectAll);
    QTest::keyClick(results, Qt::Key_Delete);
    QVERIFY(book.usedCells(Results).isEmpty());
    QCOMPARE(shown(results, "D2"), QString());

    QTest::keyClick(results, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(book.usedCells(Results), filled);
    for (qsizetype i = 0; i < filled.size(); ++i)
        QCOMPARE(book.content({Results, filled[i].row, filled[i].col}), before[i]);
    QCOMPARE(shown(results, "D2"), nb0);
    // Redo clears them again, undo brings them back again.
    QTest::keyClick(results, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(book.usedCells(Results).isEmpty());
    QTest::keyClick(results, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(book.usedCells(Results).size(), 19);
    // Ctrl+Shift+Z redoes as Ctrl+Y does.
    QTest::keyClick(results, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(book.usedCells(Results).isEmpty());
}

void TstPlanningEditing::undoOfTypingRestoresValueAndFormat()
{
    SheetView *givens = sheet(Givens);
    focusCell(givens, "E3");
    enterText(givens, QStringLiteral("5%")); // gives the cell a percent format
    QCOMPARE(shown(givens, "E3"), QStringLiteral("5%"));
    focusCell(givens, "C5");
    enterText(givens, QStringLiteral("8000000"));
    // 8000000 × 0,05 / 1,05 = 380952,38; the first undo brings back 7500000, giving 375000 / 1,05
    // = 357142,86.
    QCOMPARE(shown(sheet(Calculation), "D12"), QStringLiteral("380952,38"));
    QTest::keyClick(givens, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(sheet(Calculation), "D12"), QStringLiteral("357142,86"));
    QTest::keyClick(givens, Qt::Key_Z, Qt::ControlModifier);
    // The second undo removes the typed 5% and the percent format it brought; the empty undo stack
    // then shows the start-up workbook has no undo steps of its own.
    QCOMPARE(shown(givens, "E3"), QString());
    QCOMPARE(m_form->document()->book().style({Givens, 2, 4}).format, QString());
    QVERIFY(!m_form->document()->undoStack()->canUndo());
}

void TstPlanningEditing::pastedFormulaMovesItsReferences()
{
    SheetView *givens = sheet(Givens);
    focusCell(givens, "E3");
    enterText(givens, QStringLiteral("=C3*2+$C$3"));
    // 384 = 128 × 2 + 128, so C3 holds 128.
    QCOMPARE(shown(givens, "E3"), QStringLiteral("384"));
    givens->setCurrentIndex(cell(givens, "E3"));
    QTest::keyClick(givens, Qt::Key_C, Qt::ControlModifier);
    // Into E4:E5 (the top left of the selection).
    givens->setCurrentIndex(cell(givens, "E4"));
    QTest::keyClick(givens, Qt::Key_V, Qt::ControlModifier);
    // One row down, the relative C3 becomes C4 while the absolute $C$3 stays; 16128 = C4 × 2 + 128
    // gives C4 = 8000.
    QCOMPARE(m_form->document()->book().cell({Givens, 3, 4})->text, QStringLiteral("=C4*2+$C$3"));
    QCOMPARE(shown(givens, "E4"), QStringLiteral("16128"));
    // Onto another sheet the references keep naming "Дано".
    SheetView *results = sheet(Results);
    focusCell(results, "E4");
    QTest::keyClick(results, Qt::Key_V, Qt::ControlModifier);
    // The copied formula gets the source sheet's name quoted before each reference while C3 still
    // moves to C4, so the value stays 16128.
    QCOMPARE(m_form->document()->book().cell({Results, 3, 4})->text, QStringLiteral("='Дано'!C4*2+'Дано'!$C$3"));
    QCOMPARE(shown(results, "E4"), QStringLiteral("16128"));
    // A paste is one step of undo.
    QTest::keyClick(results, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(results, "E4"), QString());
}

void TstPlanningEditing::cutCellsMove()
{
    SheetView *givens = sheet(Givens);
    focusCell(givens, "E3");
    enterText(givens, QStringLiteral("=C3*2"));
    givens->setCurrentIndex(cell(givens, "E3"));
    // Unlike a copy, a cut keeps the formula's references as written: at F6 it still reads =C3*2,
    // showing 256, and one undo puts it back in E3.
    QTest::keyClick(givens, Qt::Key_X, Qt::ControlModifier);
    givens->setCurrentIndex(cell(givens, "F6"));
    QTest::keyClick(givens, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(shown(givens, "E3"), QString());
    QCOMPARE(m_form->document()->book().cell({Givens, 5, 5})->text, QStringLiteral("=C3*2"));
    QCOMPARE(shown(givens, "F6"), QStringLiteral("256"));
    QTest::keyClick(givens, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(shown(givens, "E3"), QStringLiteral("256"));
    QCOMPARE(shown(givens, "F6"), QString());
}

void TstPlanningEditing::pasteFromAnotherProgram()
{
    SheetView *givens = sheet(Givens);
    focusCell(givens, "E15");
    // Two rows of two tab-separated cells fill E15:F16: a grouped Russian number, a percent, a
    // text and a formula reading the first pasted cell.
    QApplication::clipboard()->setText(nb("1_234,5\t7%\r\nтекст\t=E15*2\r\n"));
    QTest::keyClick(givens, Qt::Key_V, Qt::ControlModifier);
    const Workbook &book = m_form->document()->book();
    QCOMPARE(book.value({Givens, 14, 4}), Value(1234.5));
    QCOMPARE(book.value({Givens, 14, 5}), Value(0.07));
    QCOMPARE(book.value({Givens, 15, 4}), Value(QStringLiteral("текст")));
    // 2469 = 1234,5 × 2, so the formula in F16 was computed after E15 got its value in the same
    // paste.
    QCOMPARE(book.value({Givens, 15, 5}), Value(2469.0));
    // And out again as the cells show.
    givens->selectionModel()->select(QItemSelection(cell(givens, "E15"), cell(givens, "F15")),
                                     QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(givens, Qt::Key_C, Qt::ControlModifier);
    // Copying writes what the cells show, tab between cells and CRLF after the row; the group
    // blank that was pasted in does not come back.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1234,5\t7,00%\r\n"));
}

void TstPlanningEditing::formulaBarShowsAndEntersTheCell()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "D12");
    QLineEdit *address = m_form->container()->addressBox();
    QLineEdit *bar = m_form->container()->formulaBar();
    QCOMPARE(address->text(), QStringLiteral("D12"));
    // The bar shows the stored formula with sheet names written out; for C23 it shows the entry
    // text "5%" rather than 0.05.
    QCOMPARE(bar->text(), QStringLiteral("=('Дано'!C5*'Расчет'!C23)/(100%+'Расчет'!C23)"));
    calc->setCurrentIndex(cell(calc, "C23"));
    QCOMPARE(address->text(), QStringLiteral("C23"));
    QCOMPARE(bar->text(), QStringLiteral("5%"));

    // Edited in the bar and entered with Enter.
    calc->setCurrentIndex(cell(calc, "D12"));
    bar->setFocus();
    bar->selectAll();
    // Rounding 357142,86 to 0 decimals gives 357143, still shown with two decimals.
    typeText(bar, QStringLiteral("=ОКРУГЛ('Дано'!C5*C23/(1+C23);0)"));
    QTest::keyClick(bar, Qt::Key_Return);
    QCOMPARE(shown(calc, "D12"), QStringLiteral("357143,00"));
    // After Enter the keyboard returns to the sheet, which QTRY waits for.
    QTRY_VERIFY(calc->hasFocus());

    // Esc gives up what was typed in the bar; the window stays.
    bar->setFocus();
    // No selectAll here, so "+1" is appended; Esc must bring back the last entered formula and
    // keep the window open.
    typeText(bar, QStringLiteral("+1"));
    QTest::keyClick(bar, Qt::Key_Escape);
    QCOMPARE(bar->text(), QStringLiteral("=ОКРУГЛ('Дано'!C5*C23/(1+C23);0)"));
    QVERIFY(m_form->isVisible());
    QCOMPARE(shown(calc, "D12"), QStringLiteral("357143,00"));

    // An address typed into the box goes there, on another sheet too.
    address->setFocus();
    address->selectAll();
    // A sheet-qualified address switches to Givens and makes C5 current there, and the bar follows
    // with 7500000.
    typeText(address, QStringLiteral("Дано!C5"));
    QTest::keyClick(address, Qt::Key_Return);
    QCOMPARE(m_form->container()->currentSheet(), Givens);
    QCOMPARE(sheet(Givens)->currentIndex(), cell(sheet(Givens), "C5"));
    QCOMPARE(bar->text(), QStringLiteral("7500000"));
}

void TstPlanningEditing::formulaBarRefusalKeepsTheText()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "D12");
    QLineEdit *bar = m_form->container()->formulaBar();
    test::SeenBox box;
    // The window itself is modal: the box is the other modal widget.
    test::whenModal(test::recordBox(&box), m_form.get());
    bar->setFocus();
    bar->selectAll();
    typeText(bar, QStringLiteral("=ОКРУГЛ(C23)"));
    QTest::keyClick(bar, Qt::Key_Return);
    // ОКРУГЛ with one argument is refused: the box reports a formula error, the bar keeps the
    // typed text and D12 is unchanged.
    QVERIFY2(box.text.startsWith(QStringLiteral("Ошибка в формуле.")), qPrintable(box.text));
    QCOMPARE(bar->text(), QStringLiteral("=ОКРУГЛ(C23)"));
    QCOMPARE(shown(calc, "D12"), QStringLiteral("357142,86"));
}

void TstPlanningEditing::escCancelsThePendingEditOnly()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C23");
    // The first 9 opens the editor and the second goes into it; after Esc the cell still shows
    // 5,00% and nothing reached the undo stack.
    typeText(calc, QStringLiteral("9"));
    QLineEdit *editor = editorOf(calc);
    QVERIFY(editor);
    typeText(editor, QStringLiteral("9"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QTRY_VERIFY(!calc->isEditing());
    QVERIFY(m_form->isVisible());
    QCOMPARE(shown(calc, "C23"), QStringLiteral("5,00%"));
    QVERIFY(!m_form->document()->undoStack()->canUndo());
}

void TstPlanningEditing::failedEntryIsShownAfterItAndUndone()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C23");
    WorkbookDocument *document = m_form->document();
    const CellRef rate{Calculation, 22, 2};
    const CellContent before = document->book().content(rate);
    const QString rateShown = shown(calc, "C23");
    const QString resultShown = shown(calc, "D12");
    bool failed = false;
    failNextChange(&failed);
    test::SeenBox box;
    test::whenModal(test::recordBox(&box), m_form.get());
    // As the cell editor commits its text.
    const bool entered = calc->model()->setData(cell(calc, "C23"), QStringLiteral("9"), Qt::EditRole);
    // Read as soon as setData returns, to prove the box was opened later from the event loop, not
    // inside setData; QTRY below waits for it.
    const bool boxInsideSetData = !box.text.isEmpty();
    QTRY_VERIFY(!box.text.isEmpty());

    QVERIFY(failed);
    QVERIFY(!entered);
    QVERIFY(!boxInsideSetData);
    QCOMPARE(box.text, QStringLiteral("Сбой пересчёта."));
    // The cell, the figures that read it and the undo stack as before.
    QVERIFY(document->book().content(rate) == before);
    QCOMPARE(shown(calc, "C23"), rateShown);
    QCOMPARE(shown(calc, "D12"), resultShown);
    QVERIFY(!document->undoStack()->canUndo());
    QVERIFY(!document->undoStack()->canRedo());
}

void TstPlanningEditing::failedMenuCommandIsShownAndTheMenuCloses()
{
    // An exception let through the menu's own event loop is reported by Qt.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("exception")));
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C23");
    WorkbookDocument *document = m_form->document();
    const CellRef rate{Calculation, 22, 2};
    const CellContent before = document->book().content(rate);
    bool failed = false;
    failNextChange(&failed);
    test::SeenBox box;
    test::whenModal(test::recordBox(&box), m_form.get());
    // "Очистить" chosen in the cell's menu, as a click on it would.
    QString menuName;
    QTimer poll;
    // The timer fires while the menu is open, finds it as the active popup, records its name,
    // triggers actClear and closes it.
    connect(&poll, &QTimer::timeout, m_form.get(), [&poll, &menuName] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        menuName = menu->objectName();
        if (auto *clear = menu->findChild<QAction *>(QStringLiteral("actClear")))
            clear->trigger();
        menu->close();
    });
    poll.start(20);
    const QPoint at = calc->visualRect(cell(calc, "C23")).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, calc->viewport()->mapToGlobal(at));
    // A synthetic right-click at the centre of C23 opens the cell's menu as a user would.
    QApplication::sendEvent(calc->viewport(), &event);
    QTRY_VERIFY(!box.text.isEmpty());

    QCOMPARE(menuName, QStringLiteral("CellMenu"));
    QVERIFY(failed);
    QCOMPARE(box.text, QStringLiteral("Сбой пересчёта."));
    // The failing command must not leave a popup open after the box has been shown.
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(document->book().content(rate) == before);
    QVERIFY(!document->undoStack()->canUndo());
    QVERIFY(!document->undoStack()->canRedo());
}

TARVO_TEST_WIDGETS_MAIN(TstPlanningEditing)

#include "tst_planning_editing.moc"
