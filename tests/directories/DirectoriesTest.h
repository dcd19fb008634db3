#pragma once

// The directories tests' world: the four directory windows on a new store,
// the two lists filled alike for every suite, and filling their dialogs.

#include "data/DataSet.h"
#include "directories/DistrbutorEditUnit.h"
#include "directories/GoodEditUnit.h"
#include "directories/SpDistributorUnit.h"
#include "directories/SortableListForm.h"
#include "directories/SpGoodUnit.h"
#include "tests/common/Gui.h"
#include "tests/common/Modal.h"
#include "tests/common/WindowWorld.h"
#include "ui/CurrencyEdit.h"
#include "ui/DataGrid.h"
#include "ui/FlatButton.h"
#include "ui/TriStateCheckBox.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

namespace tarvo::test {

// The window world with the four directory windows. One per test function.
class Workspace : public WindowWorld
{
public:
    Workspace()
    {
        if (ready())
            makeWindows();
    }
    ~Workspace()
    {
        goodEdit.reset();
        goods.reset();
        distributorEdit.reset();
        distributors.reset();
    }

    std::unique_ptr<TfmDistributorList> distributors;
    std::unique_ptr<TfmDistributorEdit> distributorEdit;
    std::unique_ptr<TfmGoodsList> goods;
    std::unique_ptr<TfmGoodEdit> goodEdit;

    // A list window, its query and its grid by the list's name: "goods" or
    // "distributors".
    SortableListForm *list(const QString &which) const
    {
        return which == QLatin1String("goods") ? static_cast<SortableListForm *>(goods.get())
                                               : static_cast<SortableListForm *>(distributors.get());
    }
    DataSet *listData(const QString &which) const
    {
        return child<DataSet>(list(which), which == QLatin1String("goods") ? "aqGoods" : "aqDistributors");
    }
    ui::DataGrid *listGrid(const QString &which) const
    {
        return child<ui::DataGrid>(list(which), which == QLatin1String("goods") ? "ehgGoods" : "ehgDistributors");
    }

private:
    // The windows in the program's order, each list before its dialog.
    void makeWindows()
    {
        distributors = std::make_unique<TfmDistributorList>();
        distributorEdit = std::make_unique<TfmDistributorEdit>();
        goods = std::make_unique<TfmGoodsList>();
        goodEdit = std::make_unique<TfmGoodEdit>();
        distributors->setEditDialog(distributorEdit.get());
        goods->setEditDialog(goodEdit.get());
    }
};

// Goods 1 Сахар 55 taxed, 2 Мука 40.5, 3 Чай 120 taxed, 4 Кофе 310.25.
inline void fillGoods(StoreFixture &store)
{
    store.addGood(QStringLiteral("Сахар"), 55.0, true);
    store.addGood(QStringLiteral("Мука"), 40.5, false);
    store.addGood(QStringLiteral("Чай"), 120.0, true);
    store.addGood(QStringLiteral("Кофе"), 310.25, false);
}

// 1 Петров 1970, 2 Алексеев 1985 without a phone, 3 Яковлев 1960.
inline void fillDistributors(StoreFixture &store)
{
    store.addDistributor(QStringLiteral("Петров Пётр"), QStringLiteral("Москва\r\nул. Тверская, 1\r\n"),
                         QStringLiteral("(495)111-11-11"), QDate(1970, 1, 15));
    store.addDistributor(QStringLiteral("Алексеев Иван"), QStringLiteral("Тула\r\n"),
                         QStringLiteral("<Нет телефона>"), QDate(1985, 5, 5));
    store.addDistributor(QStringLiteral("Яковлев Олег"), QStringLiteral("Тверь\r\n"),
                         QStringLiteral("(4822)22-22-22"), QDate(1960, 3, 3));
}

// Shows a window (not modally: the test drives it) and waits until it is up.
inline bool showWindow(QWidget *window)
{
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

// Runs a command of a list (a click on its button) whose only modal window
// is the list's dialog, answered by `answer`.
inline ModalRun withDialog(QWidget *list, const char *dialog, const char *button,
                           const std::function<void(QWidget *)> &answer)
{
    return runWithModals(list, {{QString::fromLatin1(dialog), answer}}, [&] { clickButton(list, button); });
}

// Types into a field of a dialog after giving it the focus.
inline void typeInto(QWidget *dialog, const char *field, const QString &text)
{
    auto *w = child<QWidget>(dialog, field);
    w->setFocus(Qt::OtherFocusReason);
    typeKeys(w, text);
}

// Types over the whole text of a one-line field of a dialog.
inline void typeOver(QWidget *dialog, const char *field, const QString &text)
{
    auto *edit = child<QLineEdit>(dialog, field);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    typeKeys(edit, text);
}

// Clicks the good dialog's tax box `times` times (from undecided 1:
// checked, 2: unchecked, 3: undecided again).
inline void clickTaxBox(QWidget *dialog, int times)
{
    auto *box = child<ui::TriStateCheckBox>(dialog, "cbNsP");
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// Fills the good dialog the way a user does: the name, the box clicked, then
// the price, which keeps the focus.
inline void fillGood(QWidget *dialog, const QString &name, const QString &price, int boxClicks)
{
    typeOver(dialog, "edName", name);
    clickTaxBox(dialog, boxClicks);
    typeOver(dialog, "cePrice", price);
}

// Fills the distributor dialog in its tab order; "\r" in the address is
// Enter, which starts a new line while OK is still disabled (no birthday yet).
inline void fillDistributor(QWidget *dialog, const QString &fio, const QString &address, const QString &birthday,
                            const QString &phone)
{
    typeInto(dialog, "edFIO", fio);
    typeInto(dialog, "mmAddress", address);
    typeInto(dialog, "deBirthday", birthday);
    typeInto(dialog, "edPhone", phone);
}

} // namespace tarvo::test
