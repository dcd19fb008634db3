/*
 * The main window builds its whole menu bar in the constructor, giving each menu and item an
 * object name, and links each working command to a member slot through ui::connectGuarded. Each
 * slot takes the window it needs from m_windows, whose pointers stay null until setWindows is
 * called, and passes it through ui::required with a label naming the link. openModal hides the
 * main window while one form runs modally, and a scope guard shows it again however the form ends.
 * The close box and "&Выход" both end the event loop with code 0.
 */
#include "app/MainUnit.h"

#include "app/SafetyCopies.h"
#include "data/Connection.h"
#include "directories/SpDistributorUnit.h"
#include "directories/SpGoodUnit.h"
#include "orders/OrderUnit.h"
#include "planning/ExcelUnit.h"
#include "setup/SetupUnit.h"
#include "tax/AvansUnit.h"
#include "tax/TaxCalculation.h"
#include "ui/Guard.h"
#include "ui/OuterSize.h"
#include "ui/Required.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>

namespace tarvo {

TfmMainMenu::TfmMainMenu(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fmMainMenu"));
    setWindowTitle(QStringLiteral("АРМ для расчета Налога с продаж"));
    // 961 x 578 with its frame, in the centre of the desktop.
    (new ui::OuterSize(this, QSize(961, 578), true))->centre();
    // An empty central widget, so the frame shows nothing but the menu bar.
    setCentralWidget(new QWidget(this));
    menuBar()->setObjectName(QStringLiteral("MainMenu1"));

    // Every command runs guarded: an error it meets ends it in the error box.
    const auto command = [this](QWidget *parent, const char *name, const QString &caption,
                                void (TfmMainMenu::*click)()) {
        // addItem makes and places the action; connectGuarded then ties its triggered signal to
        // the member slot, so an exception from the slot reaches the error box and does not escape
        // into the event loop.
        ui::connectGuarded(addItem(parent, name, caption), &QAction::triggered, this, click);
    };
    QMenu *n1 = addMenu("N1", QStringLiteral("&Справочники"));
    command(n1, "N2", QStringLiteral("&Дистрибьютеры"), &TfmMainMenu::N2Click);
    command(n1, "N5", QStringLiteral("&Товары"), &TfmMainMenu::N5Click);
    command(n1, "N7", QStringLiteral("&Конфигурация"), &TfmMainMenu::N7Click);
    n1->addSeparator();
    command(n1, "N15", QStringLiteral("&Резервная копия..."), &TfmMainMenu::N15Click);
    command(n1, "N16", QStringLiteral("&Восстановить из копии..."), &TfmMainMenu::N16Click);
    command(menuBar(), "N3", QStringLiteral("&Заказы"), &TfmMainMenu::N3Click);
    QMenu *n4 = addMenu("N4", QStringLiteral("&Налог  с продаж"));
    command(n4, "N8", QStringLiteral("&Авансовые платежи"), &TfmMainMenu::N8Click);
    command(n4, "N9", QStringLiteral("&Расчет"), &TfmMainMenu::N9Click);
    command(menuBar(), "N10", QStringLiteral("&Планирование налогового бремени"), &TfmMainMenu::N10Click);
    QMenu *n11 = addMenu("N11", QStringLiteral("&Оптимизация налогового бремени"));
    addItem(n11, "N13", QStringLiteral("&Метод микробалансов"));
    addItem(n11, "N14", QStringLiteral("&Метод графо-аналитических зависимостей"));
    addItem(menuBar(), "N12", QStringLiteral("&НСИ"));
    command(menuBar(), "N6", QStringLiteral("&Выход"), &TfmMainMenu::N6Click);
}

// The same name goes on the menu and on its action in the bar, so a lookup by name finds it either
// as a QMenu or as the bar's action.
QMenu *TfmMainMenu::addMenu(const char *name, const QString &caption)
{
    QMenu *menu = menuBar()->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

// `parent` is either a QMenu or the menu bar itself; the action is owned by it and appended to its
// actions, so items appear in the order they are added.
QAction *TfmMainMenu::addItem(QWidget *parent, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    parent->addAction(action);
    return action;
}

void TfmMainMenu::openModal(ui::Form *form)
{
    hide();
    // The guard runs show() whenever this function returns, also when showModal throws, so the
    // main window is back before the error travels on to the error box.
    const auto showAgain = qScopeGuard([this] { show(); });
    form->showModal();
}

// The label handed to ui::required names the window from which the link starts and the window it
// leads to.
void TfmMainMenu::N2Click() { openModal(ui::required(m_windows.distributors, "TfmMainMenu → TfmDistributorList")); }
void TfmMainMenu::N5Click() { openModal(ui::required(m_windows.goods, "TfmMainMenu → TfmGoodsList")); }
void TfmMainMenu::N7Click() { openModal(ui::required(m_windows.setup, "TfmMainMenu → TfmSetup")); }
void TfmMainMenu::N3Click() { openModal(ui::required(m_windows.orders, "TfmMainMenu → TfmOrders")); }
void TfmMainMenu::N8Click() { openModal(ui::required(m_windows.avans, "TfmMainMenu → TfmAvans")); }
void TfmMainMenu::N10Click() { openModal(ui::required(m_windows.planning, "TfmMainMenu → TfmOle")); }

void TfmMainMenu::N15Click()
{
    // The backup needs only the store's path, taken from the data module's connection.
    safety::backupFromMenu(this, ui::required(m_windows.connection, "TfmMainMenu → ADO")->location());
}

void TfmMainMenu::N16Click()
{
    // The restore receives the connection itself, because it must close it before the store file
    // is replaced.
    safety::restoreFromMenu(this, ui::required(m_windows.connection, "TfmMainMenu → ADO"));
}

void TfmMainMenu::N9Click()
{
    // The tax calculation does not go through openModal, so the main window stays shown while it
    // runs.
    runTaxCalculation(*ui::required(m_windows.periods, "TfmMainMenu → TfmPeriods"),
                      *ui::required(m_windows.taxReturn, "TfmMainMenu → TRepNsp"));
}

void TfmMainMenu::N6Click()
{
    QApplication::exit(0);
}

void TfmMainMenu::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The event is accepted and the loop ended here; because the application does not quit when
    // its last window closes, this call is what returns control from app.exec() in main.
    QApplication::exit(0);
}

} // namespace tarvo
