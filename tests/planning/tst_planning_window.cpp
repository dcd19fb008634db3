/*
 * Drives the planning window the way a user would, against the built-in tax-burden workbook in the
 * Russian locale. init builds a fresh TfmOle before every test and cleanup destroys it afterwards,
 * so no edit, editor or box carries over to the next test. The tests reach sheets through the
 * window's WorkbookView container and type through the shared window-test driver helpers. They
 * read back the text each cell shows, so engine, model, delegate and view are checked together.
 * Modal boxes and file dialogs are answered by callbacks registered with test::whenModal before
 * the action that raises them.
 */
#include "tests/common/TestMain.h"
#include "planning/ExcelUnit.h"
#include "planning/engine/CellInput.h"
#include "planning/engine/Workbook.h"
#include "planning/ui/SheetDelegate.h"
#include "planning/ui/SheetModel.h"
#include "planning/ui/SheetView.h"
#include "planning/ui/WorkbookDocument.h"
#include "planning/ui/WorkbookView.h"
#include "tests/common/Modal.h"
#include "tests/planning/PlanningWindowDriver.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;
using namespace tarvo::planning;

using namespace tarvo::planning::windowtest;

// Qt Test runs each private slot as a test and calls init before and cleanup after every one. A
// slot ending in _data supplies the rows for the slot of the same name.
class TstPlanningWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowAndControls();
    void opensOnTheCalculationAtItsTopLeft();
    void sheetsLayoutAndTextBoxes();
    void figuresInTheRussianLocale_data();
    void figuresInTheRussianLocale();
    void typedRateRecalculatesAtOnce();
    void enterEditsTheCurrentCell();
    void typedFormulaAndText();
    void refusedFormulaIsShownAndHandedBack();
    void typedCycleShowsTheErrorValue();
    void zeroRateChangeShowsDivisionByZero();
    void deleteClearsAndCopyTakesTheShownText();
    void textRunsOnIntoEmptyCells();
    void contextMenuOffersTheCommands();
    void reopeningShowsTheWorkbookAsLeft();
    void exportSavesTheWorkbookAsItStands();

private:
    // Goes through the current m_form, so it is only usable between init and cleanup. The index is
    // a tab position, as with the Calculation, Givens and Results constants used throughout.
    SheetView *sheet(int index) const { return m_form->container()->sheetView(index); }
    // Gives the keyboard to a sheet with the cell current.
    void focusCell(SheetView *view, const char *name);
    // Types into the current cell and presses Enter.
    void enterText(SheetView *view, const QString &text);

    // Held by unique_ptr so that cleanup can destroy the window between tests.
    std::unique_ptr<TfmOle> m_form;
};

void TstPlanningWindow::initTestCase()
{
    // Set once for the whole run, before any window exists. The figures below are expected with a
    // decimal comma, as in "357142,86", which this default locale gives.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TstPlanningWindow::init()
{
    // A fresh window, as at start-up, for every test.
    m_form = std::make_unique<TfmOle>();
}

void TstPlanningWindow::cleanup()
{
    // Destroying the window rather than reusing it keeps each test independent of what the one
    // before left behind.
    m_form.reset();
}

void TstPlanningWindow::focusCell(SheetView *view, const char *name)
{
    windowtest::focusCell(*m_form, view, name);
}

void TstPlanningWindow::enterText(SheetView *view, const QString &text)
{
    windowtest::enterText(view, text);
}

void TstPlanningWindow::windowAndControls()
{
    QCOMPARE(m_form->objectName(), QStringLiteral("fmOle"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Планирование налогового  бремени"));
    // This is the designed outer size. The container check below uses width(), so it holds
    // whatever frame the platform adds.
    QCOMPARE(m_form->size(), QSize(875, 584));
    auto *container = m_form->findChild<WorkbookView *>(QStringLiteral("OleContainer1"));
    QVERIFY(container);
    auto *ok = m_form->findChild<QPushButton *>(QStringLiteral("BitBtn1"));
    QVERIFY(ok);
    m_form->show();
    // The geometry and focus checks need a mapped window, because the layout is not applied before
    // exposure.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Across the top of the client area, which is the designed outer size
    // less whatever frame the window system draws.
    QCOMPARE(container->geometry(), QRect(0, 0, m_form->width(), 505));
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QCOMPARE(ok->size(), QSize(75, 25));
    QVERIFY(!ok->icon().isNull());
    QVERIFY(ok->isDefault());
    // The button lies below the 505-pixel-high container. It is centred horizontally to within one
    // pixel, which allows for the rounding of width()/2 on odd widths.
    QVERIFY(ok->y() >= 505);
    QVERIFY(qAbs(ok->geometry().center().x() - m_form->width() / 2) <= 1);
    // First in the tab order: it has the focus, Tab goes on to the workbook.
    QApplication::setActiveWindow(m_form.get());
    QTRY_COMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(container->currentView()));
    // "OK" closes the window with the result OK.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!m_form->isVisible());
    // The result is compared with QDialog's codes, so closing through "OK" must end the window as
    // an accepted dialog.
    QCOMPARE(m_form->result(), int(QDialog::Accepted));
}

void TstPlanningWindow::opensOnTheCalculationAtItsTopLeft()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    WorkbookView *container = m_form->container();
    QCOMPARE(container->tabBar()->count(), 3);
    QCOMPARE(container->tabBar()->tabText(0), QStringLiteral("Требуется определить"));
    QCOMPARE(container->tabBar()->tabText(1), QStringLiteral("Дано"));
    QCOMPARE(container->tabBar()->tabText(2), QStringLiteral("Расчет"));
    // The calculation sheet is the third tab, index 2. Both the container's sheet index and the
    // tab bar's index must point at it on opening.
    QCOMPARE(container->currentSheet(), Calculation);
    QCOMPARE(container->tabBar()->currentIndex(), Calculation);
    SheetView *view = container->currentView();
    QCOMPARE(view->currentIndex(), cell(view, "A1"));
    QCOMPARE(view->horizontalScrollBar()->value(), 0);
    QCOMPARE(view->verticalScrollBar()->value(), 0);
    // Viewport point (1,1) falls in A1, so the view is not scrolled and the first row and column
    // start at the viewport's origin.
    QCOMPARE(view->indexAt(QPoint(1, 1)), cell(view, "A1"));
    // A tab switches the sheet in view.
    container->tabBar()->setCurrentIndex(Givens);
    QCOMPARE(container->currentView(), sheet(Givens));
}

void TstPlanningWindow::sheetsLayoutAndTextBoxes()
{
    SheetView *calc = sheet(Calculation);
    // Column index 10 is K, which is hidden on the calculation sheet. J, at index 9, stays
    // visible.
    QVERIFY(calc->isColumnHidden(10));
    QVERIFY(!calc->isColumnHidden(9));
    // Widths are stored in workbook units and converted by columnPixels. The last check makes sure
    // the close widths 73.86 and 70.43 still give different pixel counts.
    QCOMPARE(calc->columnWidth(2), SheetView::columnPixels(73.86));
    QCOMPARE(sheet(Givens)->columnWidth(0), SheetView::columnPixels(62.43));
    // Column E of the results sheet is expected at the workbook's default width.
    QCOMPARE(sheet(Results)->columnWidth(4), SheetView::columnPixels(Workbook::DefaultColumnWidth));
    QVERIFY(SheetView::columnPixels(73.86) > SheetView::columnPixels(70.43));
    // "Arial Cyr" is drawn with the face of the same metrics.
    QCOMPARE(QFontInfo(SheetModel::cellFont()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(SheetModel::cellFont()).pointSize(), 10);

    QStringList texts;
    // Boxes are collected sheet by sheet in tab order. The expected list therefore holds the
    // results sheet's one box first, then the givens sheet's two, then the calculation sheet's
    // four.
    for (int s = 0; s < 3; ++s) {
        for (QLabel *box : sheet(s)->textBoxes())
            texts << box->text();
    }
    QCOMPARE(texts, (QStringList{"Результатные показатели\nфирмы/предприятия",
                                 "Входные параметры фирмы/предприятия",
                                 "Введите числовые значения входных параметров фирмы/предприятия",
                                 "Введите сумму затрат на рекламу", "Введите ставку налога",
                                 "Введите процент, на который повысится ставка НнП",
                                 "Введите процент, на который понизится ставка НнП"}));
    // Each box over its cells: "Введите ставку налога" over D21:E23.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Index 1 among the calculation sheet's boxes is "Введите ставку налога", as the list above
    // shows.
    QLabel *rate = calc->textBoxes().at(1);
    // The union of D21's and E23's rectangles spans the block D21:E23. The label must lie inside
    // that block and be at most 10 pixels narrower than it.
    const QRect cells = calc->visualRect(cell(calc, "D21")).united(calc->visualRect(cell(calc, "E23")));
    QVERIFY(cells.contains(rate->geometry()));
    QVERIFY(rate->geometry().width() > cells.width() - 10);
    // It follows the cells when the sheet scrolls.
    const int top = rate->y();
    // After the vertical scroll bar moves to 5, the label must sit 3 pixels below D21's new top.
    // This shows its position is recomputed from the cell and not kept from before.
    calc->verticalScrollBar()->setValue(5);
    QCOMPARE(rate->y(), calc->visualRect(cell(calc, "D21")).top() + 3);
    QVERIFY(rate->y() < top);
}

void TstPlanningWindow::figuresInTheRussianLocale_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");

    // Each row names a sheet, a cell and the exact text the view shows. This checks formats: two
    // decimals, a grouped figure on D34 built with nb, per cent with two decimals on C30 and none
    // on B7, plain integers, and a text cell.
    QTest::newRow("Nнсп") << Calculation << "D12" << "357142,86";
    QTest::newRow("PV grouped") << Calculation << "D34" << nb("2_669_323,87");
    QTest::newRow("E1") << Calculation << "D43" << "-2,33";
    QTest::newRow("rate") << Calculation << "C30" << "35,60%";
    QTest::newRow("advertising spend") << Calculation << "F19" << "30000";
    QTest::newRow("NB") << Results << "D2" << "40,74%";
    QTest::newRow("N0") << Results << "D3" << "3055742,80";
    QTest::newRow("workers") << Givens << "C3" << "128";
    QTest::newRow("labour share") << Givens << "C7" << "0,6";
    QTest::newRow("share in per cent") << Givens << "B7" << "60%";
    QTest::newRow("text") << Givens << "B5" << "7,5 млн. руб.";
}

void TstPlanningWindow::figuresInTheRussianLocale()
{
    QFETCH(int, sheet);
    QFETCH(QString, cell);
    QFETCH(QString, text);
    // QFETCH declares locals named sheet and cell, and these hide the member sheet(). The view is
    // therefore reached through this->sheet, and the cell name is converted to Latin-1 for the
    // helper that takes a char pointer.
    QCOMPARE(shown(this->sheet(sheet), cell.toLatin1().constData()), text);
}

void TstPlanningWindow::typedRateRecalculatesAtOnce()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C23");
    enterText(calc, QStringLiteral("7%"));
    // Typing 7% stores the rate, and C23 shows it in its per-cent format with two decimals.
    QCOMPARE(shown(calc, "C23"), QStringLiteral("7,00%"));
    // D12 = C5·C23/(1+C23). With the stored revenue of 7 500 000, 7% gives 7 500 000·0.07/1.07 =
    // 490654,21, against 357142,86 at the stored 5%.
    QCOMPARE(shown(calc, "D12"), QStringLiteral("490654,21"));
    // The results sheet's N0 is the calculation sheet's N. It is shown without the non-breaking
    // group separators that D41 carries.
    QCOMPARE(shown(sheet(Results), "D3"), shown(calc, "D41").remove(QChar(0x00A0)));
    QVERIFY(shown(sheet(Results), "D2") != QStringLiteral("40,74%"));
    // Enter moved on to the cell below.
    QCOMPARE(calc->currentIndex(), cell(calc, "C24"));
    // An input on "Дано": the revenue, typed with blanks and a comma.
    SheetView *givens = sheet(Givens);
    focusCell(givens, "C5");
    // Blanks between the digit groups and a comma before the decimals must still parse as the
    // number 10 000 000.
    enterText(givens, nb("10_000 000,00"));
    QCOMPARE(shown(givens, "C5"), QStringLiteral("10000000,00"));
    QCOMPARE(shown(calc, "D12"), QStringLiteral("654205,61")); // 10 000 000 * 7% / 107%
}

void TstPlanningWindow::enterEditsTheCurrentCell()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C24");
    // With no editor open, Return on the view opens one on the current cell. It does not move
    // down, and it does not reach the dialog's default button.
    QTest::keyClick(calc, Qt::Key_Return);
    QLineEdit *editor = editorOf(calc);
    QVERIFY(editor);
    // A rate edits in per cent; a formula as written.
    QCOMPARE(editor->text(), QStringLiteral("30%"));
    // The cursor stands after the text, nothing selected.
    QVERIFY(!editor->hasSelectedText());
    // 3 is the length of "30%", so the cursor stands at the end of the text.
    QCOMPARE(editor->cursorPosition(), 3);
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(editorOf(calc), nullptr);
    // Escape discards the edit, and the cell keeps both its value and its display.
    QCOMPARE(shown(calc, "C24"), QStringLiteral("30,00%"));
    calc->setCurrentIndex(cell(calc, "D12"));
    QTest::keyClick(calc, Qt::Key_F2);
    QVERIFY(editorOf(calc));
    // F2 opens the formula exactly as stored, sheet-qualified references included.
    QCOMPARE(editorOf(calc)->text(), QStringLiteral("=('Дано'!C5*'Расчет'!C23)/(100%+'Расчет'!C23)"));
    QTest::keyClick(editorOf(calc), Qt::Key_Escape);
    // A double click edits too.
    const QRect r = calc->visualRect(cell(calc, "B55"));
    // The single click first makes B55 current, so the double click then edits that cell. QTRY_
    // polls until the editor is shown.
    QTest::mouseClick(calc->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTest::mouseDClick(calc->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    QTRY_VERIFY(editorOf(calc) && editorOf(calc)->isVisible());
    QCOMPARE(editorOf(calc)->text(), QStringLiteral("5%"));
    QTest::keyClick(editorOf(calc), Qt::Key_Escape);
    // Enter in the view never reaches the window's default button.
    QVERIFY(m_form->isVisible());
}

void TstPlanningWindow::typedFormulaAndText()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "F30");
    enterText(calc, QStringLiteral("=D12*2"));
    // D12 is 357142,857…, so doubled it is 714285,714…. The typed formula's result is expected
    // with ten significant digits.
    QCOMPARE(shown(calc, "F30"), QStringLiteral("714285,7143"));
    // Numbers align right and text aligns left, as F31 below shows.
    QCOMPARE(cell(calc, "F30").data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    // It follows its input.
    focusCell(calc, "C23");
    // 0,1 without a per cent sign enters the rate as 0.1. D12 becomes 7 500 000·0.1/1.1 =
    // 681818,18, and F30 becomes 1363636,364.
    enterText(calc, QStringLiteral("0,1"));
    QCOMPARE(shown(calc, "F30"), QStringLiteral("1363636,364"));
    // Text stays text, even one that starts with digits.
    focusCell(calc, "F31");
    enterText(calc, QStringLiteral("12 шт."));
    QCOMPARE(shown(calc, "F31"), QStringLiteral("12 шт."));
    QCOMPARE(cell(calc, "F31").data(Qt::TextAlignmentRole).toInt() & Qt::AlignLeft, int(Qt::AlignLeft));
    // The engine position row 30, column 5, counted from zero, is F31. It must hold text, not a
    // number, even though the entry starts with 12.
    const Cell *typed = m_form->document()->book().cell({Calculation, 30, 5});
    QVERIFY(typed);
    QCOMPARE(typed->kind, Cell::Kind::Text);
}

void TstPlanningWindow::refusedFormulaIsShownAndHandedBack()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "D12");
    // Receives the text of the message box that the window raises.
    test::SeenBox box;
    // The window itself is modal: the box is the other modal widget.
    test::whenModal(test::recordBox(&box), m_form.get());
    // The formula ends after an operator, so the engine refuses it. The window must report the
    // error and reopen the editor holding the entry.
    enterText(calc, QStringLiteral("=(C23*"));
    QTRY_VERIFY(!box.text.isEmpty());
    QVERIFY2(box.text.startsWith(QStringLiteral("Ошибка в формуле.")), qPrintable(box.text));
    // The cell is unchanged, and the text typed is back in its editor.
    QCOMPARE(shown(calc, "D12"), QStringLiteral("357142,86"));
    QTRY_VERIFY(editorOf(calc) && editorOf(calc)->isVisible());
    QCOMPARE(editorOf(calc)->text(), QStringLiteral("=(C23*"));
    QCOMPARE(calc->currentIndex(), cell(calc, "D12"));
    // Mended, it is entered.
    typeText(editorOf(calc), QStringLiteral("2)"));
    QTest::keyClick(editorOf(calc), Qt::Key_Return);
    // QTRY_ waits until the accepted entry has closed the editor.
    QTRY_VERIFY(!calc->isEditing());
    QCOMPARE(shown(calc, "D12"), QStringLiteral("0,10"));
}

void TstPlanningWindow::typedCycleShowsTheErrorValue()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "D3");
    QStringList told;
    // Every modal widget is closed, but only message box texts are recorded. The count therefore
    // shows how often the cycle was reported.
    test::whenModal([&told](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            told << box->text();
        w->close();
    }, m_form.get());
    // D2 already reads D3, as the cycle message below confirms. Making D3 read D2 closes a
    // two-cell cycle.
    enterText(calc, QStringLiteral("=D2"));
    QTRY_COMPARE(told.size(), 1);
    // Said once, naming the cells of the cycle.
    QVERIFY2(told[0].startsWith(QStringLiteral("Циклическая ссылка")), qPrintable(told[0]));
    QVERIFY(told[0].contains(QStringLiteral("Расчет!D2")) && told[0].contains(QStringLiteral("Расчет!D3")));
    // Gives any further event-driven report 100 ms to appear. The count must still be one
    // afterwards.
    QTest::qWait(100);
    QCOMPARE(told.size(), 1);
    QCOMPARE(shown(calc, "D3"), QStringLiteral("#ЦИКЛ!"));
    QCOMPARE(shown(calc, "D2"), QStringLiteral("#ЦИКЛ!"));
    // The error reaches the results sheet through the cells that read D2.
    QCOMPARE(shown(sheet(Results), "D2"), QStringLiteral("#ЦИКЛ!"));
    QVERIFY(cell(calc, "D3").data(Qt::ToolTipRole).toString().contains(QStringLiteral("Циклическая ссылка")));
    // Typing a number over it ends the cycle.
    focusCell(calc, "D3");
    enterText(calc, QStringLiteral("1024000"));
    // 1024000 is the stored T. D2 returns to 341333,33 and NB to 40,74%.
    QCOMPARE(shown(calc, "D2"), QStringLiteral("341333,33"));
    QCOMPARE(shown(sheet(Results), "D2"), QStringLiteral("40,74%"));
}

void TstPlanningWindow::zeroRateChangeShowsDivisionByZero()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "B55");
    // A zero rate raise makes the profit change D46 zero and turns the elasticity D43 into the
    // division error. D47, for the lowering, keeps 2,33, the negative of D43's stored −2,33.
    enterText(calc, QStringLiteral("0"));
    QCOMPARE(shown(calc, "D46"), QStringLiteral("0,00"));
    QCOMPARE(shown(calc, "D43"), QStringLiteral("#ДЕЛ/0!"));
    QCOMPARE(shown(calc, "D47"), QStringLiteral("2,33"));
    // Error values are centred, unlike right-aligned numbers.
    QCOMPARE(cell(calc, "D43").data(Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter, int(Qt::AlignHCenter));
}

void TstPlanningWindow::deleteClearsAndCopyTakesTheShownText()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C34");
    // C34:D35 holds two rows, each a label and a value. Copy joins cells with a tab and ends every
    // row, the last included, with CR LF. It takes the shown text, grouped figures and all.
    calc->selectionModel()->select(QItemSelection(cell(calc, "C34"), cell(calc, "D35")),
                                   QItemSelectionModel::ClearAndSelect);
    QTest::keySequence(calc, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("PV=P-Npv\t") + nb("2_669_323,87")
                                                    + QStringLiteral("\r\nV1=V-Nнсп\t") + nb("7_142_857,14")
                                                    + QStringLiteral("\r\n"));
    // Clearing the sales tax rate: no sales tax, the revenue whole.
    calc->setCurrentIndex(cell(calc, "C23"));
    calc->selectionModel()->select(cell(calc, "C23"), QItemSelectionModel::ClearAndSelect);
    // Delete empties C23, which the formulas then read as zero. D12 = 7 500 000·0/(1+0) = 0, and
    // V1 = V − Nнсп = 7 500 000,00.
    QTest::keyClick(calc, Qt::Key_Delete);
    QCOMPARE(shown(calc, "C23"), QString());
    QCOMPARE(shown(calc, "D12"), QStringLiteral("0,00"));
    QCOMPARE(shown(calc, "D35"), nb("7_500_000,00"));
}

void TstPlanningWindow::textRunsOnIntoEmptyCells()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // coveredUpTo takes a zero-based row and column. The checks below read its result as the last
    // column the cell's text reaches, which is the cell's own column when the text does not run
    // on.
    SheetDelegate *results = sheet(Results)->sheetDelegate();
    // "2. Изменить ставку налога с продаж..." in A8 runs on over B8 into C8.
    QVERIFY(results->coveredUpTo(7, 0) >= 2);
    // A heading that fits stays in its cell; a number never runs on.
    QCOMPARE(results->coveredUpTo(0, 0), 0);
    SheetDelegate *calc = sheet(Calculation)->sheetDelegate();
    // D34, at row 33, column 3, holds a number, so it covers only its own column.
    QCOMPARE(calc->coveredUpTo(33, 3), 3);
    // E7's note runs on over F7 and further.
    QVERIFY(calc->coveredUpTo(6, 4) > 5);
    // Something typed into F7 stops it there.
    focusCell(sheet(Calculation), "F7");
    enterText(sheet(Calculation), QStringLiteral("x"));
    // Once F7 (column 5) holds text, E7's note stops at column 4, its own.
    QCOMPARE(calc->coveredUpTo(6, 4), 4);
}

void TstPlanningWindow::contextMenuOffersTheCommands()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C23");
    QStringList actions;
    // The menu is expected to block inside sendEvent. A timer started beforehand therefore reads
    // its actions, skipping separators, and closes it, which lets sendEvent return.
    QTimer::singleShot(50, [&actions] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (QAction *a : menu->actions()) {
                if (!a->isSeparator())
                    actions << a->text();
            }
            menu->close();
        }
    });
    const QPoint at = calc->visualRect(cell(calc, "D12")).center();
    // The event goes to the viewport at D12's centre, with both local and global positions, as a
    // right click would.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, calc->viewport()->mapToGlobal(at));
    QApplication::sendEvent(calc->viewport(), &event);
    QCOMPARE(actions, (QStringList{"&Отменить", "&Повторить", "&Изменить ячейку", "&Вырезать", "&Копировать",
                                   "Вст&авить", "&Очистить", "&Сохранить книгу в файл Excel..."}));
    // The right click made the cell under it current.
    QCOMPARE(calc->currentIndex(), cell(calc, "D12"));
}

void TstPlanningWindow::reopeningShowsTheWorkbookAsLeft()
{
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C23");
    enterText(calc, QStringLiteral("6%"));
    // The results tab is left current before the window closes, so that the reopening below can be
    // seen to keep it.
    m_form->container()->setCurrentSheet(Results);
    m_form->close();
    QVERIFY(!m_form->isVisible());

    QString seen;
    QString sheetSeen;
    // showModal blocks, so the state is read inside the modal callback, which then closes the
    // window to let showModal return.
    test::whenModal([&](QWidget *w) {
        sheetSeen = m_form->container()->tabBar()->tabText(m_form->container()->currentSheet());
        seen = shown(sheet(Calculation), "C23");
        w->close();
    });
    m_form->showModal();
    QCOMPARE(seen, QStringLiteral("6,00%"));
    // The results sheet is the first tab, so the window must reopen on the tab left current and
    // not on the calculation sheet.
    QCOMPARE(sheetSeen, QStringLiteral("Требуется определить"));
    // A window built anew (a new run) has the stored workbook again.
    TfmOle fresh;
    // The stored rate is 5%, so the 6% typed above does not appear in a newly built window.
    QCOMPARE(shown(fresh.container()->sheetView(Calculation), "C23"), QStringLiteral("5,00%"));
}

void TstPlanningWindow::exportSavesTheWorkbookAsItStands()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name has no extension. The export is expected to add .xlsx.
    const QString path = dir.filePath(QStringLiteral("план"));
    SheetView *calc = sheet(Calculation);
    focusCell(calc, "C23");
    enterText(calc, QStringLiteral("8%"));

    QString title;
    test::whenModal([&](QWidget *w) {
        title = w->windowTitle();
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog) {
            w->close();
            return;
        }
        // Types the path into the dialog's own file-name field, found by its object name, and
        // accepts the dialog as a user would. Any other modal widget is closed.
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    });
    // Emitting the view's signal starts the export directly, without opening the menu.
    Q_EMIT calc->exportRequested();
    QCOMPARE(title, QStringLiteral("Сохранить книгу"));
    const QString file = path + QStringLiteral(".xlsx");
    QVERIFY(QFile::exists(file));
    // An xlsx file is a zip archive. Its contents are checked only when an unzip tool can be
    // found.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("the unzip tool is not installed: the file's contents are not checked");
    QProcess unzip;
    // -p writes the single entry to standard output. sheet3.xml holds the third sheet, the
    // calculation sheet.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet3.xml")});
    QVERIFY(unzip.waitForFinished(30000));
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    // C23 must hold the typed 0.08. The second pattern accepts the value whatever attributes
    // precede it.
    QVERIFY(xml.contains(QStringLiteral("<c r=\"C23\" s=\"6\"><v>0.08</v>")) || xml.contains(QStringLiteral("><v>0.08</v>")));
    // D12 keeps its formula, without the leading =, and caches its value: 7 500 000·0.08/1.08 =
    // 555555.555….
    QVERIFY(xml.contains(QStringLiteral("<f>('Дано'!C5*'Расчет'!C23)/(100%+'Расчет'!C23)</f><v>555555.555")));

    // A place that cannot be written to is reported in the error box.
    QString boxText;
    // The folder in the path does not exist, so saving must fail. A second watcher, given the file
    // dialog, records the text of the box raised after the dialog is accepted.
    test::whenModal([&](QWidget *w) {
        if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(dir.filePath(QStringLiteral("нет папки/план.xlsx")));
            test::whenModal([&](QWidget *box) {
                if (auto *b = qobject_cast<QMessageBox *>(box))
                    boxText = b->text();
                box->close();
            }, dialog);
            static_cast<QDialog *>(dialog)->accept();
            return;
        }
        w->close();
    });
    Q_EMIT calc->exportRequested();
    QVERIFY2(boxText.startsWith(QStringLiteral("Не удалось сохранить книгу")), qPrintable(boxText));
}

TARVO_TEST_WIDGETS_MAIN(TstPlanningWindow)
#include "tst_planning_window.moc"
