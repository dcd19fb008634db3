// The tax calculation command with its period dialog: the dialog's reset at
// every showing and its OK rule, Cancel opening nothing, a chosen period
// opening its return (orders at both bounds counted), and a store error
// ending the command with the period list closed.
#include "tests/common/TestMain.h"
#include "TaxHarness.h"

#include "data/Connection.h"
#include "data/DataSet.h"
#include "report/Document.h"
#include "report/ui/PreviewDialog.h"
#include "tax/NspReport.h"
#include "tax/PeriodsUnit.h"
#include "tax/RepNspUnit.h"
#include "tax/TaxCalculation.h"
#include "tax/TaxFields.h"
#include "ui/Guard.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QtTest>

using namespace tarvo;
using namespace taxtest;
using namespace tarvo::test;

namespace {

// What the period dialog showed at one moment.
struct DialogState
{
    // -2 means "never recorded", distinct from the -1 the tests expect when nothing is selected.
    int index = -2;
    QString text;
    QString placeholder;
    // Starts true so that a state never recorded fails the !okEnabled check.
    bool okEnabled = true;
    int listRows = -1;
};

// Snapshot of the period dialog's widgets, found by name. dlbPeriods and rsbOk must both exist in
// w.
DialogState dialogState(QWidget *w)
{
    auto *list = w->findChild<QComboBox *>(QStringLiteral("dlbPeriods"));
    DialogState s;
    s.index = list->currentIndex();
    s.text = list->currentText();
    s.placeholder = list->placeholderText();
    s.okEnabled = w->findChild<QWidget *>(QStringLiteral("rsbOk"))->isEnabled();
    s.listRows = list->count();
    return s;
}

} // namespace

// Drives the period dialog directly and through runTaxCalculation. ui::guard reports whether the
// command ended without error. init's orders surround the second quarter of 2025, so its bounds
// decide the totals. The test also checks that the dialog's period query and the report's three
// queries are closed after each command ends.
class TestTaxCalculation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The expected amounts are written in Russian form, such as "260,00".
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        m_dm = std::make_unique<TDM>(Connection::workingFolderStore());
        m_periods = std::make_unique<TfmPeriods>();
        m_rep = std::make_unique<TRepNsp>();
    }
    void cleanupTestCase()
    {
        m_rep.reset();
        m_periods.reset();
        m_dm.reset();
    }
    void init()
    {
        m_store = std::make_unique<Store>();
        QVERIFY2(m_store->error().isEmpty(), qPrintable(m_store->error()));
        StoreFixture &s = m_store->fixture();
        const int d = s.addDistributor(QStringLiteral("Петров Пётр"));
        const int cream = s.addGood(QStringLiteral("Крем"), 200.00, true);
        // Bread is the untaxed good ("false"), so it adds to the total but not to the tax.
        const int bread = s.addGood(QStringLiteral("Хлеб"), 30.00, false);
        // The second quarter of 2025: orders at its Start and its Finish,
        // one the day before and one the day after.
        s.addLine(s.addOrder(QDate(2025, 3, 31), d), cream, 5);
        s.addLine(s.addOrder(QDate(2025, 4, 1), d), cream, 1);
        s.addLine(s.addOrder(QDate(2025, 6, 30), d), bread, 2);
        s.addLine(s.addOrder(QDate(2025, 7, 1), d), cream, 7);
    }
    void cleanup()
    {
        m_store.reset();
    }

    void dialogLayout()
    {
        QCOMPARE(m_periods->objectName(), QStringLiteral("fmPeriods"));
        QCOMPARE(m_periods->windowTitle(), QStringLiteral("Введите период"));
        QCOMPARE(m_periods->outerSize(), QSize(301, 173));
        auto *label = m_periods->findChild<QLabel *>(QStringLiteral("Label1"));
        QCOMPARE(label->text(), QStringLiteral("Квартал"));
        QVERIFY(label->font().bold());
        auto *list = m_periods->findChild<QComboBox *>(QStringLiteral("dlbPeriods"));
        QCOMPARE(list->width(), 193);
        QCOMPARE(list->maxVisibleItems(), 4);
        QCOMPARE(m_periods->findChild<QAbstractButton *>(QStringLiteral("rsbOk"))->text(), QStringLiteral("&OK"));
        QCOMPARE(m_periods->findChild<QAbstractButton *>(QStringLiteral("RxSpeedButton2"))->text(),
                 QStringLiteral("&Cancel"));
        // OK on the left.
        m_periods->layout()->activate();
        QVERIFY(m_periods->findChild<QWidget *>(QStringLiteral("rsbOk"))->x()
                < m_periods->findChild<QWidget *>(QStringLiteral("RxSpeedButton2"))->x());
    }

    void dialogStartsEmptyAtEveryShowing()
    {
        // Opened by the test here because showModal is called without the command around it; it is
        // closed after both showings.
        DataSet *periods = m_periods->aqPeriods();
        periods->open();
        DialogState first, chosen, second;
        QString current;
        std::optional<Period> noValue, value;
        chain({[&](QWidget *w) {
            first = dialogState(w);
            noValue = m_periods->chosen();
            // Choosing a row must enable OK and move the period dataset's current record, both
            // read back below.
            w->findChild<QComboBox *>(QStringLiteral("dlbPeriods"))->setCurrentIndex(1);
            chosen = dialogState(w);
            current = periods->asString(fields::tax::PeriodName);
            value = m_periods->chosen();
            clickButton(w, "rsbOk");
        }});
        const int result = m_periods->showModal();
        // A new chain for the second showing, which must come back reset even though a row was
        // accepted the first time.
        chain({[&](QWidget *w) {
            second = dialogState(w);
            clickButton(w, "RxSpeedButton2");
        }});
        const int again = m_periods->showModal();
        periods->close();

        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(again, int(QDialog::Rejected));
        for (const DialogState &s : {first, second}) {
            QCOMPARE(s.index, -1);
            QCOMPARE(s.placeholder, QStringLiteral("<не выбранно>"));
            QVERIFY(!s.okEnabled);
            // The list keeps its rows while none is selected; only the choice is reset.
            QVERIFY(s.listRows >= 6);
        }
        // Quarters from the first order's: the second is "2 квартал 2025 г.".
        QCOMPARE(chosen.text, QStringLiteral("2 квартал 2025 г."));
        QVERIFY(chosen.okEnabled);
        QCOMPARE(current, QStringLiteral("2 квартал 2025 г."));
        // The choice handed on as a value: the quarter's name and days.
        QVERIFY(!noValue);
        QCOMPARE(value, (Period{QStringLiteral("2 квартал 2025 г."), QDate(2025, 4, 1), QDate(2025, 6, 30)}));
    }

    void cancelOpensNothing()
    {
        bool dialogSeen = false;
        QStringList later;
        chain({[&](QWidget *w) {
            // True only if the first modal window is the period dialog itself.
            dialogSeen = w == m_periods.get();
            // Any window coming up after Cancel is recorded and closed.
            tarvo::test::whenModal(
                [&](QWidget *next) {
                    later << next->objectName();
                    next->close();
                },
                w, 500);
            clickButton(w, "RxSpeedButton2");
        }});
        ui::guard([this] { runTaxCalculation(*m_periods, *m_rep); });
        // Waits 700, longer than the 500 given to whenModal, so a window opened late is still
        // caught.
        QTest::qWait(700);
        QVERIFY(dialogSeen);
        QCOMPARE(later, QStringList());
        // Cancel leaves the period query and all three report queries closed.
        QVERIFY(!m_periods->aqPeriods()->isActive());
        NspReport *r = m_rep->qrNsp();
        QVERIFY(!r->aqSetup()->isActive() && !r->aqAvans()->isActive() && !r->aqNsp()->isActive());
    }

    void chosenPeriodOpensItsReturn()
    {
        QString window, period, total, taxed, untaxed, tax;
        bool queriesOpenDuringPreview = false;
        chain({[&](QWidget *w) {
                   // Row 1 is the second quarter of 2025, since the list starts at the first
                   // order's quarter.
                   w->findChild<QComboBox *>(QStringLiteral("dlbPeriods"))->setCurrentIndex(1);
                   clickButton(w, "rsbOk");
               },
               [&](QWidget *w) {
                   window = w->objectName();
                   if (auto *p = qobject_cast<report::PreviewDialog *>(w)) {
                       auto text = [p](const char *item) {
                           const report::Primitive *prim = p->document().find(QString::fromLatin1(item));
                           return prim ? prim->text() : QStringLiteral("<none>");
                       };
                       period = text("QRDBText5");
                       total = text("QRDBText6");
                       taxed = text("QRDBText7");
                       untaxed = text("QRDBText8");
                       tax = text("QRDBText10");
                   }
                   NspReport *r = m_rep->qrNsp();
                   // True only if all four queries are still open while the preview shows the
                   // return.
                   queriesOpenDuringPreview = m_periods->aqPeriods()->isActive() && r->aqNsp()->isActive()
                       && r->aqAvans()->isActive() && r->aqSetup()->isActive();
                   w->close();
               }});
        const bool ok = ui::guard([this] { runTaxCalculation(*m_periods, *m_rep); });
        QVERIFY(ok);
        QCOMPARE(window, QStringLiteral("fmPreview"));
        QCOMPARE(period, QStringLiteral("2 квартал 2025 г."));
        // 200 on 1 April and 2 x 30 on 30 June; not 31 March nor 1 July.
        QCOMPARE(total, QStringLiteral("260,00"));
        QCOMPARE(taxed, QStringLiteral("200,00"));
        QCOMPARE(untaxed, QStringLiteral("60,00"));
        // 5 % of the 200,00 taxed amount; the 60,00 of bread carries no tax.
        QCOMPARE(tax, QStringLiteral("10,00"));
        QVERIFY(queriesOpenDuringPreview);
        // All four are closed when the command ends.
        QVERIFY(!m_periods->aqPeriods()->isActive());
        NspReport *r = m_rep->qrNsp();
        QVERIFY(!r->aqSetup()->isActive() && !r->aqAvans()->isActive() && !r->aqNsp()->isActive());
    }

    void storeErrorEndsTheCommand()
    {
        // A store whose tax return query cannot run.
        QVERIFY(m_store->fixture().exec(QStringLiteral("DROP VIEW V_Setup"), {}).error.isEmpty());
        SeenBox box;
        chain({[&](QWidget *w) {
                   // Any period reaches the return query, so the first row is enough.
                   w->findChild<QComboBox *>(QStringLiteral("dlbPeriods"))->setCurrentIndex(0);
                   clickButton(w, "rsbOk");
               },
               recordBox(&box)});
        const bool ok = ui::guard([this] { runTaxCalculation(*m_periods, *m_rep); });
        // The guard returns false because the command ended with an error; the box reports it and
        // names the dropped view.
        QVERIFY(!ok);
        QCOMPARE(box.name, QStringLiteral("showError"));
        QVERIFY2(box.text.contains(QStringLiteral("V_Setup")), qPrintable(box.text));
        // The queries are closed on the error path as well.
        QVERIFY(!m_periods->aqPeriods()->isActive());
        NspReport *r = m_rep->qrNsp();
        QVERIFY(!r->aqSetup()->isActive() && !r->aqAvans()->isActive() && !r->aqNsp()->isActive());
    }

private:
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TfmPeriods> m_periods;
    std::unique_ptr<TRepNsp> m_rep;
    std::unique_ptr<Store> m_store;
};

TARVO_TEST_WIDGETS_MAIN(TestTaxCalculation)

#include "tst_tax_calculation.moc"
