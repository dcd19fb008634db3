/*
 * Runs the program's Shell end to end inside an empty temporary working folder. initTestCase
 * builds the Shell over the working-folder store and shows its main window, and every slot then
 * works that one Shell: its instances, its menu tree, the forms its commands open, its error boxes
 * and its exit. QtTest runs the slots in the order they are declared, and that order matters here.
 * Tarvo.mdb exists only after missingStoreShowsTheErrorAndRecovers creates it, so the slots before
 * it run without a store. Modal windows are answered from timers through test::whenModal, and all
 * checks are made after the triggering call has returned.
 */
#include "tests/common/TestMain.h"
#include "app/Application.h"
#include "app/MainUnit.h"
#include "app/Shell.h"
#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "store/Store.h"
#include "tax/PeriodsUnit.h"
#include "tests/common/Modal.h"
#include "ui/Form.h"
#include "ui/Guard.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

using namespace tarvo;

namespace {

// The shell's instance of that name, as the given class; null if none.
template <class T>
T *instanceNamed(const Shell &shell, const char *name)
{
    // Walks the instances in order and returns the first one whose objectName matches.
    // qobject_cast yields null when that object is not a T, so a wrong T looks the same as a
    // missing name.
    for (QObject *o : shell.instances()) {
        if (o->objectName() == QLatin1String(name))
            return qobject_cast<T *>(o);
    }
    return nullptr;
}

} // namespace

class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Every later step depends on the temporary folder having been created.
        QVERIFY(m_dir.isValid());
        // Keeps the old working folder so that cleanupTestCase can restore it.
        m_saved = QDir::currentPath();
        // Switches to the empty folder so that the working-folder store is looked up there, and no
        // Tarvo.mdb exists until a later slot creates one.
        QDir::setCurrent(m_dir.path());
        m_shell = new Shell(Connection::workingFolderStore());
        m_shell->mainWindow()->show();
        // Waits until the window is actually exposed, so the isVisible checks in later slots refer
        // to a shown window.
        QVERIFY(QTest::qWaitForWindowExposed(m_shell->mainWindow()));
    }
    void cleanupTestCase()
    {
        // Deletes the Shell before restoring the folder; m_dir removes the temporary folder when
        // the test object is destroyed.
        delete m_shell;
        QDir::setCurrent(m_saved);
    }

    // Expects exactly 18 instances, listed in this order. Instances that are not widgets, such as
    // DM, are skipped by the visibility check below.
    void instancesInTheirOrder()
    {
        QStringList names;
        for (QObject *o : m_shell->instances())
            names << o->objectName();
        QCOMPARE(names, (QStringList{"fmMainMenu", "fmDistributorList", "DM", "fmDistributorEdit",
                                     "fmGoodsList", "fmGoodEdit", "fmOrders", "fmCheck", "fmOrderEdit",
                                     "fmOrderLine", "fmSetup", "fmAvans", "fmAddAvans", "fmDelAvans",
                                     "repPP", "fmPeriods", "RepNsp", "fmOle"}));
        // Only the main window is visible.
        for (QObject *o : m_shell->instances()) {
            if (auto *w = qobject_cast<QWidget *>(o); w && o != m_shell->mainWindow())
                QVERIFY2(!w->isVisible(), qPrintable(o->objectName()));
        }
    }

    // Each row gives an action's objectName, its exact caption with the & mnemonic, and the
    // objectName of its parent menu; an empty parent means a menu-bar item.
    void mainWindowAndMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("parent");
        QTest::newRow("N1") << "N1" << "&Справочники" << "";
        QTest::newRow("N2") << "N2" << "&Дистрибьютеры" << "N1";
        QTest::newRow("N5") << "N5" << "&Товары" << "N1";
        QTest::newRow("N7") << "N7" << "&Конфигурация" << "N1";
        QTest::newRow("N15") << "N15" << "&Резервная копия..." << "N1";
        QTest::newRow("N16") << "N16" << "&Восстановить из копии..." << "N1";
        QTest::newRow("N3") << "N3" << "&Заказы" << "";
        // The double space in the caption is expected as it stands, because QCOMPARE compares
        // exactly.
        QTest::newRow("N4") << "N4" << "&Налог  с продаж" << "";
        QTest::newRow("N8") << "N8" << "&Авансовые платежи" << "N4";
        QTest::newRow("N9") << "N9" << "&Расчет" << "N4";
        QTest::newRow("N10") << "N10" << "&Планирование налогового бремени" << "";
        QTest::newRow("N11") << "N11" << "&Оптимизация налогового бремени" << "";
        QTest::newRow("N13") << "N13" << "&Метод микробалансов" << "N11";
        QTest::newRow("N14") << "N14" << "&Метод графо-аналитических зависимостей" << "N11";
        QTest::newRow("N12") << "N12" << "&НСИ" << "";
        QTest::newRow("N6") << "N6" << "&Выход" << "";
    }
    void mainWindowAndMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, caption);
        QFETCH(QString, parent);
        TfmMainMenu *main = m_shell->mainWindow();
        QCOMPARE(main->windowTitle(), QStringLiteral("АРМ для расчета Налога с продаж"));
        // frameGeometry includes the window frame, so this is the size of the whole window, not
        // only its client area.
        QCOMPARE(main->frameGeometry().size(), QSize(961, 578));
        QMenuBar *bar = main->menuBar();
        // Top-level items are looked for among the menu bar's actions, nested ones among the
        // actions of the QMenu named by parent.
        QList<QAction *> pool = parent.isEmpty() ? bar->actions()
                                                 : main->findChild<QMenu *>(parent)->actions();
        QAction *found = nullptr;
        // There is no break, so if several actions shared a name, the last one would be the one
        // found.
        for (QAction *a : pool) {
            if (a->objectName() == item)
                found = a;
        }
        QVERIFY2(found, qPrintable(item));
        QCOMPARE(found->text(), caption);
    }

    // Only the menu-bar level is listed, so submenu items such as N2 or N13 must not appear in it.
    void menuBarOrder()
    {
        QStringList captions;
        for (QAction *a : m_shell->mainWindow()->menuBar()->actions())
            captions << a->objectName();
        QCOMPARE(captions, (QStringList{"N1", "N3", "N4", "N10", "N11", "N12", "N6"}));
    }

    // Each row gives the menu action, the objectName of the modal form it should open, and that
    // form's exact title.
    void commandsOpenTheirWindowModally_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("distributors") << "N2" << "fmDistributorList" << "Дистрибьютеры";
        QTest::newRow("goods") << "N5" << "fmGoodsList" << "Товары";
        QTest::newRow("setup") << "N7" << "fmSetup" << "Настройка";
        QTest::newRow("orders") << "N3" << "fmOrders" << "Заказы";
        QTest::newRow("advances") << "N8" << "fmAvans" << "Авансы";
        QTest::newRow("planning") << "N10" << "fmOle" << "Планирование налогового  бремени";
    }
    void commandsOpenTheirWindowModally()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        TfmMainMenu *main = m_shell->mainWindow();
        auto *action = main->findChild<QAction *>(item);
        QVERIFY(action);
        // The command runs twice: round 0 records the form that was shown, and round 1 requires
        // the same widget pointer, so a form recreated on each command would fail.
        for (int round = 0; round < 2; ++round) {
            QString seen;
            QString seenCaption;
            bool mainVisible = true;
            QWidget *shown = nullptr;
            // The answer is armed before trigger, because trigger blocks inside the modal loop
            // until the form is closed.
            test::whenModal([&](QWidget *w) {
                // A missing store may show an error box first; answer it too.
                if (qobject_cast<QMessageBox *>(w)) {
                    w->close();
                    test::whenModal([&](QWidget *form) {
                        seen = form->objectName();
                        seenCaption = form->windowTitle();
                        // Sampled while the form is open: the main window must be hidden then, and
                        // visible again once trigger returns.
                        mainVisible = main->isVisible();
                        shown = form;
                        form->close();
                    });
                    return;
                }
                seen = w->objectName();
                seenCaption = w->windowTitle();
                mainVisible = main->isVisible();
                shown = w;
                w->close();
            });
            action->trigger();
            QCOMPARE(seen, window);
            QCOMPARE(seenCaption, caption);
            QVERIFY(!mainVisible);
            QVERIFY(main->isVisible());
            if (round == 0)
                m_first = shown;
            else
                QCOMPARE(shown, m_first);   // the same instance every time
        }
    }

    // These items carry no command: triggering them must not bring up any modal window.
    void idleItemsDoNothing_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("N13") << "N13";
        QTest::newRow("N14") << "N14";
        QTest::newRow("N12") << "N12";
    }
    void idleItemsDoNothing()
    {
        QFETCH(QString, item);
        TfmMainMenu *main = m_shell->mainWindow();
        bool modalSeen = false;
        // Polls every 10 ms and closes any modal window it finds, so a window opened by mistake
        // cannot block qWait. The 100 ms wait gives about ten polls.
        QTimer probe;
        connect(&probe, &QTimer::timeout, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                modalSeen = true;
                w->close();
            }
        });
        probe.start(10);
        main->findChild<QAction *>(item)->trigger();
        QTest::qWait(100);
        QVERIFY(!modalSeen);
        QVERIFY(main->isVisible());
    }

    // "&Расчет" leaves the main window visible. Without a store its period
    // list cannot open: the error box, and the command ends there.
    void taxCalculationKeepsTheMainWindow()
    {
        // The store does not exist yet at this point in the run, so the only modal window expected
        // is the error box named showError.
        TfmMainMenu *main = m_shell->mainWindow();
        QString seen;
        bool mainVisible = false;
        test::whenModal([&](QWidget *w) {
            seen = w->objectName();
            mainVisible = main->isVisible();
            w->close();
        });
        main->findChild<QAction *>(QStringLiteral("N9"))->trigger();
        QCOMPARE(seen, QStringLiteral("showError"));
        QVERIFY(mainVisible);
        QVERIFY(main->isVisible());
        // The periods form still exists, but it stays hidden and its dataset never becomes active.
        auto *periods = instanceNamed<TfmPeriods>(*m_shell, "fmPeriods");
        QVERIFY(periods);
        QVERIFY(!periods->isVisible());
        QVERIFY(!periods->aqPeriods()->isActive());
    }

    // Opens a DataSet first without a store and then with one. From here on Tarvo.mdb exists in
    // the working folder for the slots that follow.
    void missingStoreShowsTheErrorAndRecovers()
    {
        DataSet ds(QStringLiteral("aqGoods"));
        ds.setSql({QStringLiteral("SELECT * FROM Good")});
        QString shown;
        test::whenModal([&](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                shown = box->text();
            w->close();
        });
        // The test expects guard to return false when the wrapped open throws, after the box has
        // shown the error.
        QVERIFY(!ui::guard([&] { ds.open(); }));
        QVERIFY2(shown.contains(QStringLiteral("Tarvo.mdb")) && shown.contains(QStringLiteral("не найден")),
                 qPrintable(shown));

        // Creates the store in the temporary working folder, which is exactly where the first open
        // failed to find it.
        store::create(QDir::current().absoluteFilePath(QStringLiteral("Tarvo.mdb")));
        QVERIFY(ui::guard([&] { ds.open(); }));
        QVERIFY(ds.isActive());
        ds.close();
    }

    void uncaughtErrorIsShownAndTheProgramCarriesOn()
    {
        QString shown;
        test::whenModal([&](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                shown = box->text();
            w->close();
        });
        // Throws from a callback queued in the event loop rather than from the test itself; QTRY
        // keeps processing events for up to 5 s until the box's text matches.
        QTimer::singleShot(0, this, [] { throw DataError(QStringLiteral("Ошибка хранилища")); });
        QTRY_COMPARE_WITH_TIMEOUT(shown, QStringLiteral("Ошибка хранилища"), 5000);
        QVERIFY(m_shell->mainWindow()->isVisible());
    }

    void exitEndsWithCodeZero()
    {
        // The timer is queued before exec starts, so it fires inside the loop; triggering N6 must
        // end that loop with code 0.
        QTimer::singleShot(0, m_shell->mainWindow(), [this] {
            m_shell->mainWindow()->findChild<QAction *>(QStringLiteral("N6"))->trigger();
        });
        QCOMPARE(QApplication::exec(), 0);
        // A second loop is ended by closing the main window, which must also return 0. The Shell
        // stays alive until cleanupTestCase.
        QTimer::singleShot(0, m_shell->mainWindow(), [this] { m_shell->mainWindow()->close(); });
        QCOMPARE(QApplication::exec(), 0);
    }

private:
    // The temporary working folder for the whole run.
    QTemporaryDir m_dir;
    // The working folder that was current before the run.
    QString m_saved;
    // Owned here and deleted in cleanupTestCase.
    Shell *m_shell = nullptr;
    // The form seen in round 0 of the current row, compared against in round 1.
    QWidget *m_first = nullptr;
};

// The TApplication is created before the test object, so the Shell and its widgets have an
// application when initTestCase runs.
TARVO_TEST_CUSTOM_MAIN
{
    TApplication app(argc, argv);
    TestShell test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_shell.moc"
