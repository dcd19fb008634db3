/*
 * Shows a WorkbookDocument as a formula bar over a stack of sheet views, one per sheet, with a tab
 * bar below; the tab index, the stack index and the index into m_views all name the same sheet.
 * The bar follows the visible view's current cell through showCurrentCell, which runs when a
 * view's current cell changes, when the document announces a change and when the sheet is
 * switched. Text typed in the bar reaches the document only through enterFormulaBar, into the cell
 * recorded when the bar last took its text. Cycle warnings from the document are shown later,
 * after the change is done.
 */
#include "planning/ui/WorkbookView.h"

#include "planning/ui/SheetModel.h"
#include "planning/ui/SheetView.h"
#include "planning/ui/WorkbookDocument.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo::planning {

namespace {
// Fixed width, in pixels, of the address box.
constexpr int AddressWidth = 90;
} // namespace

WorkbookView::WorkbookView(WorkbookDocument *document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_address(new QLineEdit(this))
    , m_formula(new QLineEdit(this))
    , m_tabs(new QTabBar(this))
    , m_stack(new QStackedWidget(this))
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(2);
    bar->addWidget(m_address);
    bar->addWidget(m_formula, 1);
    m_address->setObjectName(QStringLiteral("NameBox"));
    m_address->setFixedWidth(AddressWidth);
    m_address->setToolTip(QStringLiteral("Адрес текущей ячейки; введите адрес и нажмите Enter, чтобы перейти к ней"));
    m_formula->setObjectName(QStringLiteral("FormulaBar"));
    m_formula->setToolTip(QStringLiteral("Формула или значение текущей ячейки"));
    m_formula->setFont(SheetModel::cellFont());
    m_address->setFont(SheetModel::cellFont());
    // Reached by the mouse: Tab goes from "OK" straight to the sheet.
    m_address->setFocusPolicy(Qt::ClickFocus);
    m_formula->setFocusPolicy(Qt::ClickFocus);
    // Enter and Esc in both boxes are handled by eventFilter below.
    m_address->installEventFilter(this);
    m_formula->installEventFilter(this);
    // Leaving the bar enters what was typed there: nothing typed is lost.
    ui::connectGuarded(m_formula, &QLineEdit::editingFinished, this, [this] {
        // m_entering stops a second entry: while enterFormulaBar runs, an error box can take the
        // focus, which finishes editing while the text is still marked modified.
        if (m_formula->isModified() && !m_entering)
            enterFormulaBar();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabs);

    m_tabs->setObjectName(QStringLiteral("SheetTabs"));
    m_tabs->setShape(QTabBar::RoundedSouth);
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->setFocusPolicy(Qt::NoFocus);

    const Workbook &book = document->book();
    for (int s = 0; s < book.sheetCount(); ++s) {
        // Views are added in sheet order, so m_views.at(s), the stack's page s and tab s are the
        // same sheet.
        auto *view = new SheetView(new SheetModel(document, s), m_stack);
        view->setObjectName(QStringLiteral("Sheet%1").arg(s + 1));
        connect(view, &SheetView::exportRequested, this, &WorkbookView::exportRequested);
        // Any view's current-cell change refreshes the bar, but showCurrentCell reads only the
        // visible view.
        ui::connectGuarded(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                           &WorkbookView::showCurrentCell);
        m_stack->addWidget(view);
        m_views.append(view);
        m_tabs->addTab(book.sheetName(s));
    }
    ui::connectGuarded(m_tabs, &QTabBar::currentChanged, this, [this](int sheet) {
        // QTabBar reports -1 when it has no current tab, which is not a sheet.
        if (sheet >= 0)
            setCurrentSheet(sheet);
    });
    ui::connectGuarded(document, &WorkbookDocument::changed, this, &WorkbookView::showCurrentCell);
    connect(document, &WorkbookDocument::cycleMade, this, &WorkbookView::tellCycle);
    // The book must have at least one sheet and an active sheet in range, since setCurrentSheet
    // indexes m_views with it.
    setCurrentSheet(book.activeSheet());
}

int WorkbookView::currentSheet() const
{
    return m_stack->currentIndex();
}

void WorkbookView::setCurrentSheet(int sheet)
{
    // Taken before switching: the new sheet gets the focus only if the old one had it.
    const bool hadFocus = m_stack->currentWidget() && m_stack->currentWidget()->hasFocus();
    // When the index changes, the tab bar's currentChanged calls this function again; in that
    // nested call the tab is already current, so it emits nothing more.
    m_tabs->setCurrentIndex(sheet);
    m_stack->setCurrentIndex(sheet);
    // The container takes the focus for the sheet in view.
    setFocusProxy(m_views.at(sheet));
    if (hadFocus)
        m_views.at(sheet)->setFocus();
    showCurrentCell();
}

bool WorkbookView::formulaPending() const
{
    return m_formula->isModified();
}

void WorkbookView::showCurrentCell()
{
    // The index is -1 when the stack has no sheets.
    if (m_stack->currentIndex() < 0)
        return;
    const SheetView *view = currentView();
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        m_address->clear();
        m_formula->clear();
        return;
    }
    // An address the user is typing in the box is not overwritten.
    if (!m_address->hasFocus())
        m_address->setText(cellName({current.row(), current.column()}));
    // What the user is typing in the bar stays until entered or given up.
    if (m_formula->hasFocus() && m_formula->isModified())
        return;
    m_formula->setText(current.data(Qt::EditRole).toString());
    m_formula->setModified(false);
    // Recorded only when the bar takes a cell's text, so an entry goes to that cell even if the
    // user moved to another cell while editing.
    m_barCell = {view->sheetModel()->sheet(), current.row(), current.column()};
    // setText leaves the cursor at the end; moving it to 0 shows the start of a long formula.
    m_formula->setCursorPosition(0);
}

void WorkbookView::enterFormulaBar()
{
    // Into the cell whose text the bar took, even if another came in view
    // since.
    const QString typed = m_formula->text();
    m_entering = true;
    // Resets the flag even when enter throws.
    const auto done = qScopeGuard([this] { m_entering = false; });
    if (const auto refused = m_document->enter(m_barCell, typed)) {
        // The text stays in the bar for correction.
        ui::showErrorBox(QStringLiteral("Ошибка в формуле. %1").arg(refused->message));
        m_formula->setFocus();
        // The error's position is clamped to the text's length: position 12 in a 9-character text
        // puts the cursor at 9.
        m_formula->setCursorPosition(int(std::min<qsizetype>(refused->position, typed.size())));
        return;
    }
    // Cleared before showCurrentCell, which otherwise keeps modified text in a focused bar, so the
    // bar now shows the text the cell stores.
    m_formula->setModified(false);
    showCurrentCell();
    currentView()->setFocus();
}

void WorkbookView::goToAddress()
{
    QString text = m_address->text().trimmed();
    int sheet = currentSheet();
    // The last '!' splits off the sheet name, so a '!' inside a sheet name stays in it: 'My
    // sheet'!B2 gives the sheet My sheet and the address B2.
    const qsizetype bang = text.lastIndexOf(u'!');
    // With bang at 0 or -1 there is no sheet part and the whole text goes to parseCellName.
    if (bang > 0) {
        QString name = text.left(bang);
        // A quoted name loses its outer quotes, and each doubled quote inside becomes one.
        if (name.size() >= 2 && name.startsWith(u'\'') && name.endsWith(u'\''))
            name = name.mid(1, name.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        const auto index = m_document->book().sheetIndex(name);
        if (!index) {
            ui::showErrorBox(QStringLiteral("В книге нет листа «%1».").arg(name));
            return;
        }
        sheet = *index;
        text = text.mid(bang + 1);
    }
    const auto pos = parseCellName(text);
    SheetView *view = m_views.at(sheet);
    // The position must lie inside the target sheet's model; the error names the whole typed text,
    // sheet part included.
    if (!pos || pos->row >= view->model()->rowCount() || pos->col >= view->model()->columnCount()) {
        ui::showErrorBox(QStringLiteral("«%1» не является адресом ячейки.").arg(m_address->text().trimmed()));
        return;
    }
    // The sheet is switched first, so the current-cell change below refreshes the bar from the
    // view now shown.
    setCurrentSheet(sheet);
    view->setCurrentIndex(view->model()->index(pos->row, pos->col));
    view->setFocus();
}

bool WorkbookView::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in the two boxes are handled here; everything else goes on as usual.
    if ((watched != m_formula && watched != m_address) || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Enter and Esc in the bar are the bar's: they never reach the window,
    // whose default button or Esc would close it.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter in the address box goes to the address; in the formula bar it enters changed text,
        // and with nothing changed it only returns to the sheet.
        ui::guard([&] {
            if (watched == m_address)
                goToAddress();
            else if (m_formula->isModified())
                enterFormulaBar();
            else
                currentView()->setFocus();
        });
        // Consumed, so the line edit never sees Enter and emits no editingFinished for it; the
        // entry happens here only.
        return true;
    }
    if (key == Qt::Key_Escape) {
        // Gives up what was typed there and goes back to the sheet.
        ui::guard([this] {
            // Cleared first so showCurrentCell puts back the cell's own text.
            m_formula->setModified(false);
            showCurrentCell();
            currentView()->setFocus();
        });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void WorkbookView::tellCycle(const QList<CellRef> &cells)
{
    QStringList names;
    // Each cell is named as its sheet's name, '!' and the cell's name.
    for (const CellRef &ref : cells)
        names << m_document->book().sheetName(ref.sheet) + u'!' + cellName(ref.pos());
    // errorText(ErrorCode::Circular) is the text those cells show.
    const QString text =
        QStringLiteral("Циклическая ссылка: формулы ячеек %1 зависят от собственного значения. "
                       "Эти ячейки и формулы, которые их читают, показывают %2.")
            .arg(names.join(QStringLiteral(", ")), errorText(ErrorCode::Circular));
    // After the change has been entered and shown, outside the editor's
    // closing.
    ui::callGuardedLater(this, [this, text] { ui::showWarning(window(), text); });
}

} // namespace tarvo::planning
