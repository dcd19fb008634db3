// The advances window with its two confirmations and the payment order it
// prints: an empty list, nothing due, an accrual confirmed and previewed,
// Cancel in either dialog, rolling back the only advance, a refused
// accrual, and every showing standing on the last row.
#include "tests/common/TestMain.h"
#include "TaxHarness.h"

#include "data/Connection.h"
#include "data/DataSet.h"
#include "report/Document.h"
#include "report/ui/PreviewDialog.h"
#include "tax/AddAvansUnit.h"
#include "tax/AvansUnit.h"
#include "tax/DelAvansUnit.h"
#include "tax/PPRepUnit.h"
#include "tax/TaxFields.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QtTest>

using namespace tarvo;
using namespace taxtest;
using namespace tarvo::test;

namespace {

// What the advances window showed at one moment.
struct ListState
{
    int rows = -1;
    int current = -1;
    int currentId = -1;
    bool deleteEnabled = false;
    bool printEnabled = false;
};

// Reads the advances list and the two buttons at the moment of the call, so a step can capture a
// state that the test compares later, after the modal loops have returned.
ListState listState(TfmAvans *w)
{
    ListState s;
    DataSet *list = w->aqAvans();
    // An inactive list gives -1 rather than 0. This keeps a closed list apart from an open but
    // empty one.
    s.rows = list->isActive() ? list->rowCount() : -1;
    s.current = list->isActive() ? list->row() : -1;
    // The id is read only when a row is current. An empty or closed list leaves it at -1, so it is
    // never compared against a real advance.
    s.currentId = s.current >= 0 ? list->asInteger(fields::tax::IdAvans) : -1;
    // The buttons are found by object name. A renamed button therefore breaks every test that
    // takes a ListState.
    s.deleteEnabled = w->findChild<QWidget *>(QStringLiteral("sbDelete"))->isEnabled();
    s.printEnabled = w->findChild<QWidget *>(QStringLiteral("sbPrint"))->isEnabled();
    return s;
}

// The texts of a payment order shown in the preview.
struct Shown
{
    QString window;
    QString number;
    QString amount;
    QString month;
};

// Builds a chain step for the preview of a payment order. It records the window's object name for
// every window it gets. Only when that window is a PreviewDialog does it also record the three
// document items that the tests read as number, amount and month.
Step recordPreview(Shown *shown)
{
    return [shown](QWidget *w) {
        shown->window = w->objectName();
        if (auto *p = qobject_cast<report::PreviewDialog *>(w)) {
            auto text = [p](const char *item) {
                const report::Primitive *prim = p->document().find(QString::fromLatin1(item));
                return prim ? prim->text() : QStringLiteral("<none>");
            };
            shown->number = text("QRDBText1");
            shown->amount = text("QRDBText9");
            shown->month = text("QRDBText15");
        }
        // The window is closed whatever it was. This ends its modal loop, so the next step in the
        // chain gets the window that is modal after it.
        w->close();
    };
}

} // namespace

// Each test shows the advances window modally and answers it, and every dialog it opens, through
// chain. The windows are built once for the whole run, while each test gets a new store.
class TestTaxAvans : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts below use Russian month names and a decimal comma (for example
        // "30,00"). They are compared under this default locale.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // The data module is created before any window, and the windows are destroyed before it in
        // cleanupTestCase.
        m_dm = std::make_unique<TDM>(Connection::workingFolderStore());
        m_avans = std::make_unique<TfmAvans>();
        m_add = std::make_unique<TfmAddAvans>();
        m_del = std::make_unique<TfmDelAvans>();
        m_pp = std::make_unique<TrepPP>();
        // These setters hand the window the instances held here. A step can then check w ==
        // m_add.get() and query m_add, m_del and m_pp directly.
        m_avans->setAddAvans(m_add.get());
        m_avans->setDelAvans(m_del.get());
        m_avans->setPaymentOrder(m_pp.get());
    }
    void cleanupTestCase()
    {
        // Teardown runs in the reverse order of creation: the report and dialogs, then the
        // advances window, then the data module.
        m_pp.reset();
        m_del.reset();
        m_add.reset();
        m_avans.reset();
        m_dm.reset();
    }
    void init()
    {
        // Each test starts from a new store. A store that failed to open stops the test here with
        // its error text.
        m_store = std::make_unique<Store>();
        QVERIFY2(m_store->error().isEmpty(), qPrintable(m_store->error()));
        StoreFixture &s = m_store->fixture();
        m_distributor = s.addDistributor(QStringLiteral("Петров Пётр"));
        // Every amount below follows from this price of 200 at 5 %. One unit gives 10, and three
        // units give 600, which is 30.
        m_cream = s.addGood(QStringLiteral("Крем"), 200.00, true);
    }
    void cleanup()
    {
        m_store.reset();
    }

    void windowAndControls()
    {
        QCOMPARE(m_avans->objectName(), QStringLiteral("fmAvans"));
        QCOMPARE(m_avans->windowTitle(), QStringLiteral("Авансы"));
        QCOMPARE(m_avans->outerSize(), QSize(624, 540));
        auto *grid = m_avans->findChild<ui::DataGrid *>(QStringLiteral("ehgAvans"));
        QVERIFY(grid);
        QCOMPARE(grid->columns().size(), 3);
        const QStringList titles{"Месяц", "Год", "Сумма"};
        const QList<Qt::Alignment> cells{Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignRight};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(grid->columns()[i].title, titles[i]);
            // Only the horizontal part of each alignment is compared, so vertical alignment flags
            // don't fail the check.
            QCOMPARE(grid->columns()[i].titleAlignment & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QCOMPARE(grid->columns()[i].alignment & Qt::AlignHorizontal_Mask, cells[i]);
            QVERIFY(!grid->columns()[i].titleButton);
        }
        QVERIFY(grid->isRowIndicatorShown());
        QVERIFY(!grid->isEditable());
        auto *panel = m_avans->findChild<QFrame *>(QStringLiteral("Panel3"));
        QVERIFY(panel);
        QCOMPARE(panel->height(), 41);
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        const QList<std::pair<const char *, QString>> buttons{
            {"sbAdd", QStringLiteral("&Начислить Аванс")},
            {"sbDelete", QStringLiteral("&Откатить последний аванс")},
            {"sbPrint", QStringLiteral("&Распечатать платёжное поручение")},
            {"SpeedButton4", QStringLiteral("&Выход")}};
        for (const auto &[name, caption] : buttons) {
            auto *b = m_avans->findChild<QAbstractButton *>(QString::fromLatin1(name));
            QVERIFY2(b, name);
            QCOMPARE(b->text(), caption);
            // All four buttons must sit on Panel3, not merely exist somewhere in the window.
            QCOMPARE(b->parentWidget(), panel);
        }
        QVERIFY(!m_avans->findChild<QAbstractButton *>(QStringLiteral("sbPrint"))->icon().isNull());

        // Both dialogs are checked through their common AvansConfirm base. The shared layout is
        // tested once, and the texts, colours and sizes that differ are checked after the loop.
        for (AvansConfirm *d : {static_cast<AvansConfirm *>(m_add.get()), static_cast<AvansConfirm *>(m_del.get())}) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Авансовый платеж налога с продаж"));
            auto *question = d->findChild<QLabel *>(QStringLiteral("Label3"));
            QVERIFY(question->font().bold());
            QCOMPARE(question->font().pointSize(), 12);
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Период"));
            QCOMPARE(d->findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("Сумма"));
            QCOMPARE(d->findChild<QFrame *>(QStringLiteral("Panel1"))->frameShadow(), QFrame::Sunken);
            QCOMPARE(d->findChild<QAbstractButton *>(QStringLiteral("rsbOk"))->text(), QStringLiteral("&OK"));
            QCOMPARE(d->findChild<QAbstractButton *>(QStringLiteral("RxSpeedButton2"))->text(), QStringLiteral("&Cancel"));
        }
        auto colour = [](AvansConfirm *d) {
            return d->findChild<QLabel *>(QStringLiteral("Label3"))->palette().color(QPalette::WindowText);
        };
        QCOMPARE(m_add->findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("Добавить авансовый платёж?"));
        QCOMPARE(colour(m_add.get()), QColor(0, 128, 0));
        QCOMPARE(m_add->outerSize(), QSize(300, 217));
        QCOMPARE(m_del->findChild<QLabel *>(QStringLiteral("Label3"))->text(), QStringLiteral("Удалить авансовый платёж?"));
        QCOMPARE(colour(m_del.get()), QColor(255, 0, 0));
        QCOMPARE(m_del->outerSize(), QSize(303, 217));
    }

    void emptyListPrintsAFormWithoutAnAdvance()
    {
        ListState atShow;
        Shown shown;
        // The first step answers the advances window itself and clicks print. recordPreview
        // answers the preview. The last step closes the advances window once the preview has gone.
        chain({[&](QWidget *w) {
                   atShow = listState(m_avans.get());
                   clickButton(w, "sbPrint");
               },
               recordPreview(&shown),
               [&](QWidget *w) { w->close(); }});
        m_avans->showModal();
        QCOMPARE(atShow.rows, 0);
        QVERIFY(!atShow.deleteEnabled);
        // Printing stays enabled with zero rows, while roll-back does not.
        QVERIFY(atShow.printEnabled);
        QCOMPARE(shown.window, QStringLiteral("fmPreview"));
        QCOMPARE(shown.number, QString());
        QCOMPARE(shown.amount, QString());
        QCOMPARE(shown.month, QString());
        // The list is closed with its window; so are the payment order's queries.
        QVERIFY(!m_avans->aqAvans()->isActive());
    }

    void nothingDueShowsTheMessageOnly()
    {
        // An order of the current month is not due yet.
        StoreFixture &s = m_store->fixture();
        // The order is dated today, so its month is not yet due and the accrual should stop at a
        // message.
        s.addLine(s.addOrder(QDate::currentDate(), m_distributor), m_cream, 1);
        SeenBox box;
        chain({[&](QWidget *w) { clickButton(w, "sbAdd"); }, recordBox(&box), [&](QWidget *w) { w->close(); }});
        m_avans->showModal();
        QCOMPARE(box.name, QStringLiteral("showMessage"));
        QCOMPARE(box.text, QStringLiteral("Нет ни одного заказа по которому нужно уплачивать НсП !"));
        // The add dialog never leaves its list open, even though the dialog itself was not shown.
        QVERIFY(!m_add->aqAvans()->isActive());
        QCOMPARE(m_store->advanceCount(), 0);
    }

    void accrualConfirmedPreviewsItsPaymentOrder_data()
    {
        QTest::addColumn<bool>("januaryAccrued");
        // The test is run twice. The second row accrues January before the window opens, so
        // February becomes the month due.
        QTest::newRow("first advance") << false;
        QTest::newRow("after January's") << true;
    }
    void accrualConfirmedPreviewsItsPaymentOrder()
    {
        QFETCH(bool, januaryAccrued);
        StoreFixture &s = m_store->fixture();
        s.addLine(s.addOrder(QDate(2025, 1, 15), m_distributor), m_cream, 1);
        if (januaryAccrued)
            QVERIFY(m_store->accrue() > 0);
        s.addLine(s.addOrder(QDate(2025, 2, 3), m_distributor), m_cream, 3);
        // The due month is the earliest month not yet accrued. Without January's advance it is
        // January (one unit, 10); with it, it is February (three units, 30).
        const QString dueMonth = januaryAccrued ? QStringLiteral("Февраль") : QStringLiteral("Январь");

        ListState before, after;
        QString period, amount;
        Shown shown;
        chain({[&](QWidget *w) {
                   before = listState(m_avans.get());
                   clickButton(w, "sbAdd");
               },
               [&](QWidget *w) {
                   period = m_add->periodText();
                   amount = m_add->amountText();
                   // Any other window is closed instead of confirmed. The chain then still ends,
                   // and the comparisons report the failure instead of leaving a modal loop
                   // hanging.
                   if (w == m_add.get())
                       clickButton(w, "rsbOk");
                   else
                       w->close();
               },
               recordPreview(&shown),
               [&](QWidget *w) {
                   after = listState(m_avans.get());
                   w->close();
               }});
        m_avans->showModal();

        // The dialog shows the period as "<month> - 2025 года", while the payment order shows
        // "<month> 2025 года.".
        QCOMPARE(period, dueMonth + QStringLiteral(" - 2025 года"));
        // 5 % of 200, of 600 in February.
        QCOMPARE(amount, januaryAccrued ? QStringLiteral("30") : QStringLiteral("10"));
        QCOMPARE(before.rows, januaryAccrued ? 1 : 0);
        QCOMPARE(before.deleteEnabled, januaryAccrued);
        // The newest advance is taken as the one with the largest ID_AVANS.
        const int newId = s.scalar(QStringLiteral("SELECT max(ID_AVANS) FROM AVANS")).toInt();
        QCOMPARE(m_store->advanceCount(), before.rows + 1);
        // The payment order of the new advance opened at once.
        QCOMPARE(shown.window, QStringLiteral("fmPreview"));
        QCOMPARE(shown.number, QString::number(newId));
        // The payment order prints the amount with two decimals and a comma, whereas the dialog
        // showed it without decimals.
        QCOMPARE(shown.amount, januaryAccrued ? QStringLiteral("30,00") : QStringLiteral("10,00"));
        QCOMPARE(shown.month, dueMonth + QStringLiteral(" 2025 года."));
        // The new advance is the last and current row; roll-back is enabled.
        QCOMPARE(after.rows, before.rows + 1);
        // After the accrual the list is reopened on its last row, which holds the new advance.
        QCOMPARE(after.current, after.rows - 1);
        QCOMPARE(after.currentId, newId);
        QVERIFY(after.deleteEnabled);
        QVERIFY(!m_add->aqAvans()->isActive());
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        // Both buttons open a dialog with the same Cancel button, RxSpeedButton2, so one test
        // covers both.
        QTest::newRow("accrual") << QStringLiteral("sbAdd");
        QTest::newRow("roll-back") << QStringLiteral("sbDelete");
    }
    void cancelChangesNothing()
    {
        QFETCH(QString, button);
        StoreFixture &s = m_store->fixture();
        s.addLine(s.addOrder(QDate(2025, 1, 15), m_distributor), m_cream, 1);
        QVERIFY(m_store->accrue() > 0);
        s.addLine(s.addOrder(QDate(2025, 2, 3), m_distributor), m_cream, 3);
        // The whole store is compared afterwards, not just the count of advances, so any stray
        // write made on Cancel is caught.
        const QString snapshot = s.snapshot();
        QString dialog;
        ListState after;
        // clickButton takes a char pointer, so the name from the data row is converted to Latin-1
        // first.
        chain({[&](QWidget *w) { clickButton(w, button.toLatin1().constData()); },
               [&](QWidget *w) {
                   dialog = w->objectName();
                   clickButton(w, "RxSpeedButton2");
               },
               [&](QWidget *w) {
                   after = listState(m_avans.get());
                   w->close();
               }});
        m_avans->showModal();
        QCOMPARE(dialog, button == QLatin1String("sbAdd") ? QStringLiteral("fmAddAvans") : QStringLiteral("fmDelAvans"));
        QCOMPARE(s.snapshot(), snapshot);
        // January's single advance is still the only row and is current. Roll-back therefore stays
        // enabled after Cancel.
        QCOMPARE(after.rows, 1);
        QCOMPARE(after.current, 0);
        QVERIFY(after.deleteEnabled);
        QVERIFY(!m_add->aqAvans()->isActive());
        QVERIFY(!m_del->aqAvans()->isActive());
    }

    void rollingBackTheOnlyAdvance()
    {
        StoreFixture &s = m_store->fixture();
        s.addLine(s.addOrder(QDate(2025, 1, 15), m_distributor), m_cream, 1);
        QVERIFY(m_store->accrue() > 0);
        QString period, amount;
        ListState after;
        chain({[&](QWidget *w) { clickButton(w, "sbDelete"); },
               [&](QWidget *w) {
                   period = m_del->periodText();
                   amount = m_del->amountText();
                   if (w == m_del.get())
                       clickButton(w, "rsbOk");
                   else
                       w->close();
               },
               [&](QWidget *w) {
                   after = listState(m_avans.get());
                   w->close();
               }});
        m_avans->showModal();
        // The roll-back dialog shows the period as a date, unlike the month text shown when
        // adding.
        QCOMPARE(period, QStringLiteral("01.01.2025"));
        QCOMPARE(amount, QStringLiteral("10"));
        // Rolling back the only advance empties the table, and the reopened list disables
        // roll-back.
        QCOMPARE(m_store->advanceCount(), 0);
        QCOMPARE(after.rows, 0);
        QVERIFY(!after.deleteEnabled);
        QVERIFY(!m_del->aqAvans()->isActive());
    }

    void refusedAccrualLeavesTheList()
    {
        StoreFixture &s = m_store->fixture();
        s.addLine(s.addOrder(QDate(2025, 1, 15), m_distributor), m_cream, 1);
        QVERIFY(m_store->accrue() > 0);
        const int february = s.addOrder(QDate(2025, 2, 3), m_distributor);
        s.addLine(february, m_cream, 3);
        ListState before, after;
        SeenBox box;
        chain({[&](QWidget *w) {
                   before = listState(m_avans.get());
                   clickButton(w, "sbAdd");
               },
               [&](QWidget *w) {
                   // Meanwhile February's order goes: nothing is due any more.
                   s.exec(QStringLiteral("DELETE FROM ORDER_LINE WHERE ID_ORDER = ?"), {february});
                   if (w == m_add.get())
                       clickButton(w, "rsbOk");
                   else
                       w->close();
               },
               recordBox(&box),
               [&](QWidget *w) {
                   after = listState(m_avans.get());
                   w->close();
               }});
        m_avans->showModal();
        // The refusal is an error box, unlike the plain message shown when nothing was due before
        // the dialog opened.
        QCOMPARE(box.name, QStringLiteral("showError"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Начислять нечего")), qPrintable(box.text));
        QCOMPARE(m_store->advanceCount(), 1);
        // The list looks exactly as it did before the click: same row count, same current advance,
        // same roll-back state.
        QCOMPARE(after.rows, before.rows);
        QCOMPARE(after.currentId, before.currentId);
        QCOMPARE(after.deleteEnabled, before.deleteEnabled);
        QVERIFY(!m_add->aqAvans()->isActive());
    }

    // Another program adds a line to the month while the user confirms its
    // advance: nothing is accrued, and the message gives both amounts.
    void accrualOfAMonthChangedMeanwhileIsRefused()
    {
        StoreFixture &s = m_store->fixture();
        const int january = s.addOrder(QDate(2025, 1, 15), m_distributor);
        s.addLine(january, m_cream, 1);
        SeenBox box;
        chain({[&](QWidget *w) { clickButton(w, "sbAdd"); },
               [&](QWidget *w) {
                   // Two more units raise January from 200 to 600 after the dialog has shown 10.
                   // The amounts no longer agree, and OK must refuse to accrue.
                   s.addLine(january, m_cream, 2);
                   if (w == m_add.get())
                       clickButton(w, "rsbOk");
                   else
                       w->close();
               },
               recordBox(&box),
               [&](QWidget *w) { w->close(); }});
        m_avans->showModal();
        QCOMPARE(box.name, QStringLiteral("showError"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Пока начисление подтверждалось, другой пользователь изменил заказы")),
                 qPrintable(box.text));
        QCOMPARE(m_store->advanceCount(), 0);
    }

    void everyShowingStandsOnTheLastRow()
    {
        StoreFixture &s = m_store->fixture();
        // Three months are ordered, but only January and February are accrued before the first
        // showing.
        s.addLine(s.addOrder(QDate(2025, 1, 15), m_distributor), m_cream, 1);
        s.addLine(s.addOrder(QDate(2025, 2, 3), m_distributor), m_cream, 1);
        s.addLine(s.addOrder(QDate(2025, 3, 3), m_distributor), m_cream, 1);
        QVERIFY(m_store->accrue() > 0);
        QVERIFY(m_store->accrue() > 0);
        ListState first, second;
        chain({[&](QWidget *w) {
            first = listState(m_avans.get());
            // The cursor is moved to the first row before closing. The second showing then proves
            // the position is reset rather than kept.
            m_avans->aqAvans()->first();
            w->close();
        }});
        m_avans->showModal();
        // accrue returns the id of the advance it made. This makes March's advance the one the
        // second showing must stand on.
        const int march = m_store->accrue();
        QVERIFY(march > 0);
        chain({[&](QWidget *w) {
            second = listState(m_avans.get());
            w->close();
        }});
        m_avans->showModal();
        QCOMPARE(first.rows, 2);
        QCOMPARE(first.current, 1);
        QCOMPARE(second.rows, 3);
        QCOMPARE(second.current, 2);
        QCOMPARE(second.currentId, march);
    }

private:
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TfmAvans> m_avans;
    std::unique_ptr<TfmAddAvans> m_add;
    std::unique_ptr<TfmDelAvans> m_del;
    std::unique_ptr<TrepPP> m_pp;
    std::unique_ptr<Store> m_store;
    // These ids belong to the current test's store and are set anew in init.
    int m_distributor = 0;
    int m_cream = 0;
};

// Runs the test class with a widget application, as the modal windows need.
TARVO_TEST_WIDGETS_MAIN(TestTaxAvans)

#include "tst_tax_avans.moc"
