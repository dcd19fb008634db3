#pragma once

#include <QList>
#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace tarvo::planning {

class SheetView;
class WorkbookDocument;

// The workbook on screen: one sheet view per sheet, the sheet tabs below in
// tab order, the workbook's active sheet shown first with its top left cell
// in view. Switching sheets keeps each sheet's place and selection.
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

signals:
    // "Сохранить книгу в файл Excel..." was chosen.
    void exportRequested();

private:
    QTabBar *m_tabs;
    QStackedWidget *m_stack;
    QList<SheetView *> m_views;
};

} // namespace tarvo::planning
