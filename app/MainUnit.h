#pragma once

#include "ui/Singleton.h"

#include <QMainWindow>

class QAction;
class QMenu;

namespace tarvo {

namespace ui {
class Form;
}

// The main window: a bare frame with the menu bar. Each command hides it,
// shows one working window modally and shows it again when that closes; the
// tax calculation leaves it visible. "&Выход" and the close box end the program.
class TfmMainMenu : public QMainWindow, public ui::Singleton<TfmMainMenu>
{
    Q_OBJECT
public:
    explicit TfmMainMenu(QWidget *parent = nullptr);

    // Hides the main window, shows `form` modally, shows the main window again.
    void openModal(ui::Form *form);

    // The menu's commands, by the items' names (N1 ... N14, numbered as the
    // items were made, not in the menu's order).
    void N2Click();    // "&Справочники" / "&Дистрибьютеры": the distributors list
    void N5Click();    // "&Справочники" / "&Товары": the goods list
    void N7Click();    // "&Справочники" / "&Конфигурация": the requisites and the rate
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
};

} // namespace tarvo
