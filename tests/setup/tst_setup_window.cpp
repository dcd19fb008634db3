// The setup window's layout, tab order, input limits and the enabling of "&OK".
#include "tests/common/TestMain.h"
#include "SetupHarness.h"

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "tests/common/WindowWorld.h"
#include "ui/CalcEdit.h"
#include "ui/StoreFollower.h"

#include <QAccessible>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QToolButton>

#include <memory>

using namespace tarvo;
using namespace setuptest;
using namespace tarvo::test;

class TestSetupWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The Russian locale makes the comma the decimal separator, which the rate rows such as
        // "0,05" type; the "0.125" row then checks that a point is still taken as the separator.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // The data module and the window are built once for all test functions, and
        // cleanupTestCase destroys them in the reverse order.
        m_dm = std::make_unique<TDM>(Connection::workingFolderStore());
        m_form = std::make_unique<TfmSetup>();
    }
    void cleanupTestCase()
    {
        m_form.reset();
        m_dm.reset();
    }
    void init()
    {
        // Each test function gets a new store. QVERIFY2 stops the function with the store's own
        // error text if the folder could not be prepared.
        m_folder = std::make_unique<test::StoreFolder>();
        QVERIFY2(m_folder->ready(), qPrintable(m_folder->store.error()));
    }
    void cleanup() { m_folder.reset(); }

    void rowsOfTheGroupBoxes_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("caption");
        const QString our = QStringLiteral("Наши реквизиты");
        const QString mns = QStringLiteral("Реквизиты МНС");
        const QStringList captions = {"Наименование", "ИНН", "Наименование Банка", "ФИО ответственного лица",
                                      "Телефон", "БИК", "Корр. счет", "Расчетный счет",
                                      "Номер", "Наименование", "ИНН", "Наименование Банка", "БИК",
                                      "Корр. счет", "Расчетный счет"};
        // The first eight captions belong to "Наши реквизиты" (deReq1 to deReq8) and the remaining
        // seven to "Реквизиты МНС" (deReq9 to deReq15). The row name is the edit's object name.
        for (int i = 0; i < captions.size(); ++i) {
            const QString name = QStringLiteral("deReq%1").arg(i + 1);
            QTest::newRow(qPrintable(name)) << name << (i < 8 ? our : mns) << captions[i];
        }
    }
    void rowsOfTheGroupBoxes()
    {
        QFETCH(QString, edit);
        QFETCH(QString, group);
        QFETCH(QString, caption);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

        QLineEdit *e = field(m_form.get(), edit);
        QVERIFY(e);
        // The edit's direct parent must be the group box itself, so the title and bold checks
        // below apply to that group.
        auto *box = qobject_cast<QGroupBox *>(e->parentWidget());
        QVERIFY(box);
        QCOMPARE(box->title(), group);
        QVERIFY(box->font().bold());
        QVERIFY(!e->font().bold());

        QLabel *label = nullptr;
        // The caption is found as the label whose buddy is this edit, not by its position or its
        // name.
        for (QLabel *l : box->findChildren<QLabel *>()) {
            if (l->buddy() == e)
                label = l;
        }
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QVERIFY(label->font().bold());
        // The caption width is checked in exact pixels, so every caption in a group starts its
        // edit at the same x.
        QCOMPARE(label->width(), 185);
        QCOMPARE(label->frameShadow(), QFrame::Raised);
        // Caption box, then the edit on the same row up to the group's right edge.
        QCOMPARE(label->geometry().center().y(), e->geometry().center().y());
        QVERIFY(e->x() > label->geometry().right());
        // A margin of 10 pixels is allowed between the edit's right edge and the right edge of the
        // box's contents.
        QVERIFY(e->geometry().right() >= box->contentsRect().right() - 10);

        // The row lies under the previous one.
        const int index = edit.mid(5).toInt();
        // The index is the number after "deReq", for example "deReq12" gives 12. Row 1 has no row
        // before it. The positions are mapped into form coordinates because deReq8 and deReq9 lie
        // in different boxes.
        if (index > 1) {
            QLineEdit *above = field(m_form.get(), QStringLiteral("deReq%1").arg(index - 1));
            QVERIFY(e->mapTo(m_form.get(), QPoint(0, 0)).y() > above->mapTo(m_form.get(), QPoint(0, 0)).y());
        }
        // Closing the window after each row lets the next row start again from show().
        m_form->reject();
    }

    void windowAndBottomRow()
    {
        QCOMPARE(m_form->objectName(), QStringLiteral("fmSetup"));
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Настройка"));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // The designed size is the outer one, frame included.
        QCOMPARE(m_form->frameGeometry().size(), QSize(756, 533));

        auto *rate = field<ui::CalcEdit>(m_form.get(), QStringLiteral("rdbceNsp"));
        QVERIFY(rate);
        QCOMPARE(rate->maxDecimals(), 2);
        QLabel *rateLabel = nullptr;
        for (QLabel *l : m_form->findChildren<QLabel *>()) {
            if (l->buddy() == rate)
                rateLabel = l;
        }
        QVERIFY(rateLabel);
        QCOMPARE(rateLabel->text(), QStringLiteral("Ставка НсП"));
        // The rate's caption must end left of the edit, so it sits in front of the rate on the
        // same line.
        QVERIFY(rateLabel->geometry().right() < rate->x());

        auto *ok = field<QToolButton>(m_form.get(), QStringLiteral("rsbOk"));
        auto *cancel = field<QToolButton>(m_form.get(), QStringLiteral("RxSpeedButton2"));
        QVERIFY(ok && cancel);
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QCOMPARE(cancel->text(), QStringLiteral("&Cancel"));
        QVERIFY(!ok->icon().isNull() && !cancel->icon().isNull());

        // Rate and buttons below both group boxes; the buttons at the bottom right.
        const int groupsBottom = field(m_form.get(), QStringLiteral("deReq15"))->parentWidget()->geometry().bottom();
        // Here the bottom of deReq15's parent, the МНС box, stands for the bottom of both groups.
        QVERIFY(rate->y() > groupsBottom);
        QVERIFY(ok->y() > groupsBottom);
        QVERIFY(ok->x() < cancel->x());
        // The 20 and 50 pixel margins pin the buttons to the window's bottom-right corner without
        // fixing exact coordinates.
        QVERIFY(cancel->geometry().right() > m_form->width() - 20);
        QVERIFY(ok->geometry().bottom() > m_form->height() - 50);
        m_form->reject();
    }

    void tabOrder()
    {
        QStringList visited;
        runWindow(m_form.get(), [&](QWidget *form) {
            visited << form->focusWidget()->objectName();
            // The first entry plus 16 tabs gives 17 names: 15 requisites, the rate, and deReq1
            // again once the focus wraps around. Any button that took focus would shift every name
            // after it.
            for (int i = 0; i < 16; ++i) {
                QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
                visited << form->focusWidget()->objectName();
            }
        });
        QStringList expected = requisiteNames();
        expected << QStringLiteral("rdbceNsp") << QStringLiteral("deReq1");
        // The window opens on the first requisite, and the buttons take no focus.
        QCOMPARE(visited, expected);
    }

    // Every showing starts on the first requisite, wherever the focus was
    // when the window was last closed.
    void focusAtEveryShowing()
    {
        QStringList atShowing;
        // Before the first showing closes, the focus is moved to deReq12, so the second showing
        // checks that the focus is reset rather than restored.
        for (int showing = 0; showing < 2; ++showing) {
            runWindow(m_form.get(), [&](QWidget *form) {
                // The focus arrives with the window's activation, which a
                // busy machine may deliver after the window is shown.
                const bool focused = QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 10000);
                // A placeholder name keeps a missing focus as a failed comparison instead of a
                // null dereference.
                atShowing << (focused ? QApplication::focusWidget()->objectName() : QStringLiteral("(нет фокуса)"));
                field(form, QStringLiteral("deReq12"))->setFocus(Qt::MouseFocusReason);
            });
        }
        QCOMPARE(atShowing, (QStringList{"deReq1", "deReq1"}));
    }

    // What a screen reader speaks for every control: the caption in front of
    // it, in Russian.
    void controlsHaveRussianNames()
    {
        QStringList spoken;
        QStringList names = requisiteNames();
        names << QStringLiteral("rdbceNsp") << QStringLiteral("rsbOk") << QStringLiteral("RxSpeedButton2");
        runWindow(m_form.get(), [&](QWidget *form) {
            for (const QString &name : std::as_const(names)) {
                // A control with no accessible interface adds an empty string, so each spoken name
                // stays at the position of its control in names.
                QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field<QWidget>(form, name));
                spoken << (iface ? iface->text(QAccessible::Name) : QString());
            }
        });
        QCOMPARE(spoken, (QStringList{"Наименование", "ИНН", "Наименование Банка", "ФИО ответственного лица",
                                      "Телефон", "БИК", "Корр. счет", "Расчетный счет", "Номер", "Наименование",
                                      "ИНН", "Наименование Банка", "БИК", "Корр. счет", "Расчетный счет",
                                      "Ставка НсП", "ОК", "Отмена"}));
    }

    // "&OK" as the fields are typed into: a new store holds empty requisites
    // and the rate 0.05; every requisite gets a character, the rate is
    // retyped and then one requisite is emptied.
    void okFollowsTheEntries_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<bool>("enabled");
        // Starting from the new store's 0.05, the rate is cleared and retyped as given, so each of
        // these rows differs only in the rate.
        QTest::newRow("all filled") << "0,05" << "" << true;
        QTest::newRow("smallest rate") << "0,01" << "" << true;
        QTest::newRow("whole rate") << "1" << "" << true;
        QTest::newRow("empty rate") << "" << "" << false;
        // A rate of zero disables "&OK" the same way an empty rate does, whether written as "0" or
        // "0,00". A lone separator counts as empty.
        QTest::newRow("rate 0") << "0" << "" << false;
        QTest::newRow("rate 0,00") << "0,00" << "" << false;
        QTest::newRow("rate only a separator") << "," << "" << false;
        // These rows empty the first and last requisite of each group after everything has been
        // filled, so each group's bounds are checked.
        QTest::newRow("first requisite empty") << "0,05" << "deReq1" << false;
        QTest::newRow("last of our requisites empty") << "0,05" << "deReq8" << false;
        QTest::newRow("first of МНС empty") << "0,05" << "deReq9" << false;
        QTest::newRow("last requisite empty") << "0,05" << "deReq15" << false;
        QTest::newRow("requisite and rate empty") << "" << "deReq4" << false;
    }
    void okFollowsTheEntries()
    {
        QFETCH(QString, rate);
        QFETCH(QString, emptied);
        QFETCH(bool, enabled);
        // Each flag starts at the value that would fail its check, so the test fails if the lambda
        // never runs.
        bool okOnShow = true;
        bool okBeforeLast = true;
        bool okAtEnd = !enabled;
        runWindow(m_form.get(), [&](QWidget *form) {
            okOnShow = field<QWidget>(form, "rsbOk")->isEnabled();
            const QStringList names = requisiteNames();
            for (int i = 0; i < names.size(); ++i) {
                // The state is read before the fifteenth requisite is typed, while only fourteen
                // of the fifteen hold a character.
                if (i == names.size() - 1)
                    okBeforeLast = field<QWidget>(form, "rsbOk")->isEnabled();
                typeText(field(form, names[i]), QStringLiteral("Я"));
            }
            auto *nsp = field<ui::CalcEdit>(form, "rdbceNsp");
            // The rate field still holds the stored 0.05, so it is cleared before the row's rate
            // is typed.
            clearField(nsp);
            typeText(nsp, rate);
            if (!emptied.isEmpty())
                clearField(field(form, emptied));
            okAtEnd = field<QWidget>(form, "rsbOk")->isEnabled();
        });
        QVERIFY(!okOnShow);      // the new store's requisites are empty
        QVERIFY(!okBeforeLast);  // fourteen of fifteen are not enough
        QCOMPARE(okAtEnd, enabled);
    }

    // Checked as soon as the window shows the stored row.
    void okOnShow_data()
    {
        QTest::addColumn<QString>("emptyColumn");
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<bool>("enabled");
        // The rate is given raw, in ten-thousandths, so 500 stands for 0.05.
        QTest::newRow("complete row") << "" << qint64(500) << true;
        QTest::newRow("rate 0") << "" << qint64(0) << false;
        // OurTel and MNSNAME are the store columns behind one requisite of each group.
        QTest::newRow("no phone") << "OurTel" << qint64(500) << false;
        QTest::newRow("no inspectorate name") << "MNSNAME" << qint64(500) << false;
    }
    void okOnShow()
    {
        QFETCH(QString, emptyColumn);
        QFETCH(qint64, rate);
        QFETCH(bool, enabled);
        // The row is filled first because fillStoredRow writes every requisite column and would
        // refill the column emptied below.
        fillStoredRow();
        m_folder->store.setRate(rate);
        if (!emptyColumn.isEmpty())
            QVERIFY(m_folder->store.query(QStringLiteral("UPDATE SETUP SET %1 = ''").arg(emptyColumn)).error.isEmpty());
        // The flag starts opposite to the expected value, so a window that never runs the lambda
        // fails the comparison.
        bool ok = !enabled;
        runWindow(m_form.get(), [&](QWidget *form) { ok = field<QWidget>(form, "rsbOk")->isEnabled(); });
        QCOMPARE(ok, enabled);
    }

    // Emptying a requisite and filling it again follows every change.
    void emptyingAndRefilling()
    {
        fillStoredRow();
        QList<bool> states;
        runWindow(m_form.get(), [&](QWidget *form) {
            auto *ok = field<QWidget>(form, "rsbOk");
            QLineEdit *e = field(form, "deReq7");
            states << ok->isEnabled();
            // The five readings trace these steps: the full row gives true, an emptied deReq7
            // gives false, typing "3" gives true, a cleared rate gives false, and "0,1" gives true
            // again.
            clearField(e);
            states << ok->isEnabled();
            typeText(e, QStringLiteral("3"));
            states << ok->isEnabled();
            auto *nsp = field<ui::CalcEdit>(form, "rdbceNsp");
            clearField(nsp);
            states << ok->isEnabled();
            typeText(nsp, QStringLiteral("0,1"));
            states << ok->isEnabled();
        });
        QCOMPARE(states, (QList<bool>{true, false, true, false, true}));
    }

    // Another program saves the setup while the window is open: the window
    // shows the stored row once it renews, unless the user has typed, whose
    // entries then stay as typed.
    void followsTheStoreUntilTyped_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("untouched") << false << QStringLiteral("Новое имя");
        // Typing into deReq5 also keeps deReq1 at its earlier stored value: once the user has
        // typed, the window no longer takes any field from the store.
        QTest::newRow("typed into") << true << QStringLiteral("OurName значение");
    }

    void followsTheStoreUntilTyped()
    {
        QFETCH(bool, typed);
        QFETCH(QString, name);
        fillStoredRow();
        QString shownName;
        QString shownPhone;
        runWindow(m_form.get(), [&](QWidget *form) {
            // retype is used here because deReq5 already holds "OurTel значение" from
            // fillStoredRow.
            if (typed)
                retype(field(form, "deReq5"), QStringLiteral("мой телефон"));
            const auto r = m_folder->store.query(QStringLiteral("UPDATE SETUP SET OurName = 'Новое имя'"));
            // If the UPDATE fails, the lambda returns early and leaves both strings empty, so both
            // comparisons fail.
            if (!r.error.isEmpty())
                return;
            // The renewal is requested directly instead of waiting for the follower to notice the
            // change. Without a follower, the untouched row keeps the old name and fails.
            if (auto *follower = form->findChild<ui::StoreFollower *>())
                follower->renewWhenIdle();
            shownName = field(form, "deReq1")->text();
            shownPhone = field(form, "deReq5")->text();
        });
        QCOMPARE(shownName, name);
        // "OurTel значение" is the value fillStoredRow wrote into the phone column.
        QCOMPARE(shownPhone, typed ? QStringLiteral("мой телефон") : QStringLiteral("OurTel значение"));
    }

    void rateTakesTwoDecimals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("raw");
        // The raw value is in ten-thousandths: 0,05 gives 500 and 1 gives 10000. In "0,055" the
        // third decimal is refused as it is typed, so 0,05 stays. In "0.125" the point becomes the
        // separator and the 5 is refused, which shows 0,12.
        QTest::newRow("third decimal refused") << "0,055" << "0,05" << qint64(500);
        QTest::newRow("point as separator") << "0.125" << "0,12" << qint64(1200);
        QTest::newRow("two decimals") << "0,18" << "0,18" << qint64(1800);
        QTest::newRow("one decimal") << "0,5" << "0,5" << qint64(5000);
        QTest::newRow("whole") << "1" << "1" << qint64(10000);
    }
    void rateTakesTwoDecimals()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(qint64, raw);
        QString text;
        // The value -1 can never be a raw value that was read back, so it marks a lambda that
        // never ran.
        qint64 value = -1;
        runWindow(m_form.get(), [&](QWidget *form) {
            auto *nsp = field<ui::CalcEdit>(form, "rdbceNsp");
            clearField(nsp);
            typeText(nsp, typed);
            text = nsp->text();
            value = nsp->value().raw();
        });
        QCOMPARE(text, shown);
        QCOMPARE(value, raw);
    }

    void requisiteStopsAtFifty_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("deReq1 typed") << "deReq1" << false;
        QTest::newRow("deReq9 typed") << "deReq9" << false;
        QTest::newRow("deReq15 typed") << "deReq15" << false;
        // This row inserts the whole text in one step as a paste does, instead of key by key, so
        // the limit must also hold for a single large insert.
        QTest::newRow("deReq4 pasted") << "deReq4" << true;
    }
    void requisiteStopsAtFifty()
    {
        QFETCH(QString, edit);
        QFETCH(bool, pasted);
        // The text is 49 'Ж' followed by 'й', exactly 50 characters. Its distinct last character
        // shows whether the cut falls after the fiftieth character or somewhere else.
        const QString fifty = QStringLiteral("Ж").repeated(49) + QStringLiteral("й");
        const QString extra = QStringLiteral("xyz");
        QString text;
        runWindow(m_form.get(), [&](QWidget *form) {
            QLineEdit *e = field(form, edit);
            clearField(e);
            if (pasted)
                e->insert(fifty + extra);   // what a paste does
            else
                typeText(e, fifty + extra);
            text = e->text();
        });
        // The three extra characters must be dropped on both paths, leaving exactly the fifty.
        QCOMPARE(text, fifty);
    }

private:
    // Every requisite filled, the rate 0.05.
    void fillStoredRow()
    {
        QStringList sets;
        // Each column gets the text "<column> значение", for example OurTel = 'OurTel значение',
        // which the tests read back as the expected field text.
        for (const QString &c : requisiteColumns())
            sets << QStringLiteral("%1 = '%1 значение'").arg(c);
        const auto r = m_folder->store.query(QStringLiteral("UPDATE SETUP SET ") + sets.join(QStringLiteral(", ")));
        // The store's error text becomes the failure message of the calling test.
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    }

    std::unique_ptr<TDM> m_dm;
    // The one window is shared by every test function, so each test leaves it closed, through
    // reject() or its window run.
    std::unique_ptr<TfmSetup> m_form;
    // A new store in the working folder for every test function.
    std::unique_ptr<test::StoreFolder> m_folder;
};

TARVO_TEST_WIDGETS_MAIN(TestSetupWindow)
#include "tst_setup_window.moc"
