#pragma once

#include <QMainWindow>

class QAction;
class QMenu;

namespace tarvo {

class Connection;

class TfmAvans;
class TfmDistributorList;
class TfmGoodsList;
class TfmOle;
class TfmOrders;
class TfmPeriods;
class TfmSetup;
class TRepNsp;

namespace ui {
class Form;
}

// The main window: a bare frame with the menu bar. Each command hides it,
// shows one working window modally and shows it again when that closes; the
// tax calculation leaves it visible. "&Выход" and the close box end the program.
class TfmMainMenu : public QMainWindow
{
    Q_OBJECT
public:
    // The windows the commands open, handed in by the shell.
    struct Windows
    {
        TfmDistributorList *distributors = nullptr;
        TfmGoodsList *goods = nullptr;
        TfmSetup *setup = nullptr;
        TfmOrders *orders = nullptr;
        TfmAvans *avans = nullptr;
        TfmPeriods *periods = nullptr;   // the tax calculation's period dialog
        TRepNsp *taxReturn = nullptr;    // the tax calculation's report holder
        TfmOle *planning = nullptr;
        Connection *connection = nullptr;  // the data module's, for the safety copies
    };

    explicit TfmMainMenu(QWidget *parent = nullptr);

    void setWindows(const Windows &windows) { m_windows = windows; }

    // Hides the main window, shows `form` modally, shows the main window
    // again, also when the window failed (its error is thrown afterwards).
    void openModal(ui::Form *form);

    // The menu's commands, by the items' names (N1 ... N16, numbered as the
    // items were made, not in the menu's order). The safety copies' two
    // commands keep the main window shown: they bring only their dialogs.
    void N2Click();    // "&Справочники" / "&Дистрибьютеры": the distributors list
    void N5Click();    // "&Справочники" / "&Товары": the goods list
    void N7Click();    // "&Справочники" / "&Конфигурация": the requisites and the rate
    void N15Click();   // "&Справочники" / "&Резервная копия...": a checked copy of the store
    void N16Click();   // "&Справочники" / "&Восстановить из копии...": the store replaced by a copy
    void N3Click();    // "&Заказы": the orders window
    void N8Click();    // "&Налог  с продаж" / "&Авансовые платежи": the advances
    void N9Click();    // "&Налог  с продаж" / "&Расчет": the tax return for a period
    void N10Click();   // "&Планирование налогового бремени": the planning workbook
    void N6Click();    // "&Выход": ends the program

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QMenu *addMenu(const char *name, const QString &caption);
    QAction *addItem(QWidget *parent, const char *name, const QString &caption);

    Windows m_windows;
};

} // namespace tarvo
