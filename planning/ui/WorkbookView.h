#pragma once

#include "planning/engine/CellRef.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QStackedWidget;
class QTabBar;

namespace tarvo::planning {

class SheetView;
class WorkbookDocument;

// The workbook on screen: above the sheet the formula bar, with the current
// cell's address (NameBox: type an address and Enter to go there) and its
// formula or value (FormulaBar: edited there as in the cell, Enter or
// leaving the bar enters it, Esc gives it up); one sheet view per sheet, the sheet tabs below in
// tab order, the workbook's active sheet shown first with its top left cell
// in view. Switching sheets keeps each sheet's place and selection. A change
// that makes a reference cycle is told once in a message.
class WorkbookView : public QWidget
{
    Q_OBJECT
public:
    explicit WorkbookView(WorkbookDocument *document, QWidget *parent = nullptr);

    int currentSheet() const;
    void setCurrentSheet(int sheet);
    SheetView *sheetView(int sheet) const { return m_views.at(sheet); }
    SheetView *currentView() const { return m_views.at(currentSheet()); }
    QTabBar *tabBar() const { return m_tabs; }
    QLineEdit *addressBox() const { return m_address; }
    QLineEdit *formulaBar() const { return m_formula; }

    // Whether the formula bar holds text the user changed but has not
    // entered yet.
    bool formulaPending() const;

signals:
    // "Сохранить книгу в файл Excel..." was chosen.
    void exportRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCurrentCell();
    void enterFormulaBar();
    void goToAddress();
    void tellCycle(const QList<CellRef> &cells);

    WorkbookDocument *m_document;
    QLineEdit *m_address;
    QLineEdit *m_formula;
    QTabBar *m_tabs;
    QStackedWidget *m_stack;
    QList<SheetView *> m_views;
    bool m_entering = false; // the bar's text is being entered
    CellRef m_barCell;       // the cell the bar's text belongs to
};

} // namespace tarvo::planning
