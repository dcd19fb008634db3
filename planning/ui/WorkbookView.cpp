#include "planning/ui/WorkbookView.h"

#include "planning/ui/SheetModel.h"
#include "planning/ui/SheetView.h"
#include "planning/ui/WorkbookDocument.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tarvo::planning {

WorkbookView::WorkbookView(WorkbookDocument *document, QWidget *parent)
    : QWidget(parent), m_tabs(new QTabBar(this)), m_stack(new QStackedWidget(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabs);

    m_tabs->setObjectName(QStringLiteral("SheetTabs"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->setFocusPolicy(Qt::NoFocus);

    const Workbook &book = document->book();
    for (int s = 0; s < book.sheetCount(); ++s) {
        auto *view = new SheetView(new SheetModel(document, s), m_stack);
        view->setObjectName(QStringLiteral("Sheet%1").arg(s + 1));
        connect(view, &SheetView::exportRequested, this, &WorkbookView::exportRequested);
        m_stack->addWidget(view);
        m_views.append(view);
        m_tabs->addTab(book.sheetName(s));
    }
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int sheet) {
        if (sheet >= 0)
            setCurrentSheet(sheet);
    });
    setCurrentSheet(book.activeSheet());
}

int WorkbookView::currentSheet() const
{
    return m_stack->currentIndex();
}

void WorkbookView::setCurrentSheet(int sheet)
{
    const bool hadFocus = m_stack->currentWidget() && m_stack->currentWidget()->hasFocus();
    m_tabs->setCurrentIndex(sheet);
    m_stack->setCurrentIndex(sheet);
    // The container takes the focus for the sheet in view.
    setFocusProxy(m_views.at(sheet));
    if (hadFocus)
        m_views.at(sheet)->setFocus();
}

} // namespace tarvo::planning
