// What a Russian user meets in the directory lists and dialogs: names in
// alphabetical order, the store's refusals in Russian, the focus at every
// showing, whole column titles and what a screen reader reads.

#include "tests/common/TestMain.h"
#include "DirectoriesTest.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "directories/DirectoriesFields.h"
#include "ui/TriStateCheckBox.h"

#include <QAccessible>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::fields::directories;
using namespace tarvo::test;

namespace {

// True when any character of text belongs to the Latin script. Digits, punctuation and Cyrillic do
// not count, so "(495)" and "Цена" give false while "Ok" gives true. An accessible name is taken
// as Russian only when this gives false.
bool hasLatinLetter(const QString &text)
{
    for (const QChar c : text) {
        if (c.script() == QChar::Script_Latin)
            return true;
    }
    return false;
}

// The accessible name of a widget as assistive technology reads it.
QString spokenName(QWidget *w)
{
    // queryAccessibleInterface can give null for a widget. That case reads as an empty name, which
    // namedControlsHaveRussianNames counts as unnamed.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Makes the store file read-only for this process: write permission taken
// away and, for root (whom permissions do not stop), the immutable flag.
// False when neither works here.
bool makeReadOnly(const QString &path, bool *immutable)
{
    *immutable = false;
    // Write bits are taken away first. For an ordinary user this alone is enough.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile probe(path);
    // A failed read-write open shows the permissions already stop this process, so no immutable
    // flag is set.
    if (!probe.open(QIODevice::ReadWrite))
        return true;
    probe.close();
    // This is reached only when the process can still write, as root can. If chattr is not on PATH
    // or exits non-zero, the result is false and the caller skips.
    const QString chattr = QStandardPaths::findExecutable(QStringLiteral("chattr"));
    if (chattr.isEmpty() || QProcess::execute(chattr, {QStringLiteral("+i"), path}) != 0)
        return false;
    *immutable = true;
    // *immutable is already true here, so makeWritable clears the flag even when this second
    // write-open still succeeds and the result is false.
    return !probe.open(QIODevice::ReadWrite);
}

// Undoes makeReadOnly. chattr -i runs only when the flag was set, and owner write is restored in
// every case.
void makeWritable(const QString &path, bool immutable)
{
    if (immutable)
        QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("chattr")), {QStringLiteral("-i"), path});
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

} // namespace

class TestDirectoriesUser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void namesInAlphabeticalOrder_data();
    void namesInAlphabeticalOrder();
    void readOnlyStoreIsToldInRussian();
    void lockedStoreIsToldInRussian();
    void closedListOffersNoRowCommands();
    void focusOnTheFirstControlAtEveryShowing_data();
    void focusOnTheFirstControlAtEveryShowing();
    void columnTitlesShowWhole_data();
    void columnTitlesShowWhole();
    void headersReadAsTheShownTitles_data();
    void headersReadAsTheShownTitles();
    void namedControlsHaveRussianNames_data();
    void namedControlsHaveRussianNames();

private:
    // Any value other than "goods" selects the distributors list.
    SortableListForm *listOf(const QString &which) const
    {
        return which == QLatin1String("goods") ? static_cast<SortableListForm *>(m_world->goods.get())
                                               : static_cast<SortableListForm *>(m_world->distributors.get());
    }
    // qWaitForWindowExposed gives false when the window is not exposed within its default timeout.
    // Every caller wraps this in QVERIFY.
    bool show(QWidget *w)
    {
        w->show();
        return QTest::qWaitForWindowExposed(w);
    }
    // Adds a good through the list and its dialog; returns the error box's text.
    QString addGoodExpectingError();

    // Created in init and destroyed in cleanup, so each test function and each data row starts
    // from a fresh store and fresh windows.
    std::unique_ptr<test::Workspace> m_world;
};

void TestDirectoriesUser::init()
{
    m_world = std::make_unique<test::Workspace>();
    // A store that failed to open stops the test here and shows its error text.
    QVERIFY2(m_world->store.error().isEmpty(), qPrintable(m_world->store.error()));
}

void TestDirectoriesUser::cleanup()
{
    // Destroys the windows and the store before the next init creates new ones.
    m_world.reset();
}

void TestDirectoriesUser::namesInAlphabeticalOrder_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("sorted");
    // Case does not count, Ё stands with Е, Cyrillic before Latin.
    QTest::newRow("goods by name") << "goods" << 1 << "GOOD_NAME"
                                   << QStringList{"Абрикос", "арбуз", "ёлочные игрушки", "Ель", "Шампунь",
                                                  "Apple", "banana"};
    QTest::newRow("distributors by name") << "distributors" << 1 << "FIO"
                                          << QStringList{"алексеев", "Ёжиков", "Ершов", "Ящиков", "Smith"};
    // Every distributor in this row is named Иванов, so only the address decides the order. The
    // trailing CRLF is stored and must come back unchanged.
    QTest::newRow("distributors by address") << "distributors" << 2 << "ADDRESS"
                                             << QStringList{"Архангельск\r\n", "ёлкино\r\n", "Омск\r\n",
                                                            "тверь\r\n", "Berlin\r\n"};
}

void TestDirectoriesUser::namesInAlphabeticalOrder()
{
    QFETCH(QString, which);
    QFETCH(int, column);
    QFETCH(QString, field);
    QFETCH(QStringList, sorted);
    // Stored in an order that is neither alphabetical nor binary.
    QStringList stored = sorted;
    // Worked case for the distributor names: rotating by two gives Ершов, Ящиков, Smith, алексеев,
    // Ёжиков. Swapping the ends gives Ёжиков, Ящиков, Smith, алексеев, Ершов.
    std::rotate(stored.begin(), stored.begin() + 2, stored.end());
    std::swap(stored.first(), stored.last());
    for (const QString &text : std::as_const(stored)) {
        // Goods get price 1.0 and the flag false. For distributors, the row's field decides
        // whether text goes in as the name or as the address.
        if (which == QLatin1String("goods"))
            m_world->store.addGood(text, 1.0, false);
        else if (field == QLatin1String("FIO"))
            m_world->store.addDistributor(text);
        else
            m_world->store.addDistributor(QStringLiteral("Иванов"), text);
    }
    SortableListForm *list = listOf(which);
    QVERIFY(show(list));
    auto *grid = list->findChild<ui::DataGrid *>();
    auto *data = list->findChild<DataSet *>(which == QLatin1String("goods") ? QStringLiteral("aqGoods")
                                                                            : QStringLiteral("aqDistributors"));
    // The test expects the first click on a title to sort ascending and the second click to sort
    // descending.
    clickTitle(grid, column);
    QStringList got;
    // Values are read from the data set found by name under the list, so the check is on the row
    // order behind the grid.
    for (const QVariant &v : columnValues(data, field))
        got << v.toString();
    QCOMPARE(got, sorted);

    clickTitle(grid, column);
    // The second click must give the exact reverse, row for row, of the ascending order.
    std::reverse(sorted.begin(), sorted.end());
    got.clear();
    for (const QVariant &v : columnValues(data, field))
        got << v.toString();
    QCOMPARE(got, sorted);
    list->close();
}

QString TestDirectoriesUser::addGoodExpectingError()
{
    QString error;
    int dialogs = 0;
    // Counts every appearance of fmGoodEdit. The refused save brings the dialog back, so a full
    // run counts 2.
    const auto fillDialog = [&](QWidget *dialog) {
        ++dialogs;
        auto *name = child<QLineEdit>(dialog, "edName");
        name->setText(QStringLiteral("Ячмень"));
        child<ui::TriStateCheckBox>(dialog, "cbNsP")->setCheckState(Qt::Checked);
        auto *price = child<QLineEdit>(dialog, "cePrice");
        price->setFocus();
        // The price is focused and then typed as keystrokes, so it goes through the editor's key
        // handling rather than setText.
        typeKeys(price, QStringLiteral("12"));
        clickButton(dialog, "rsbOk");
    };
    // The handlers are listed in the order the windows are expected to appear: the dialog, the
    // error box, then the dialog again.
    const ModalRun run = runWithModals(m_world->goods.get(),
                                       {{"fmGoodEdit", fillDialog},
                                        {"showError",
                                         [&](QWidget *w) {
                                             error = boxText(w);
                                             clickBox(w, QMessageBox::Ok);
                                         }},
                                        // The refused entry comes back to be corrected or cancelled.
                                        {"fmGoodEdit", [&](QWidget *w) { ++dialogs; closeModal(w); }}},
                                       [&] { clickButton(m_world->goods.get(), "sbAdd"); });
    // Worked case: if no error box appears, dialogs stays 1 and "script: … / 1" is returned. That
    // text fails the caller's startsWith checks and is printed.
    if (!run.finished || !run.unexpected.isEmpty() || dialogs != 2)
        return QStringLiteral("script: %1 / %2").arg(run.unexpected.join(QLatin1Char(';'))).arg(dialogs);
    return error;
}

void TestDirectoriesUser::readOnlyStoreIsToldInRussian()
{
    const QString path = m_world->store.path();
    bool immutable = false;
    const bool readOnly = makeReadOnly(path, &immutable);
    // The guard exists before the skip, so the file is made writable again whether the test skips,
    // fails or passes.
    const auto restore = qScopeGuard([&] { makeWritable(path, immutable); });
    if (!readOnly)
        QSKIP("the store file cannot be made read-only here");

    QVERIFY(show(m_world->goods.get()));
    const QString error = addGoodExpectingError();
    // The expected message is a Russian explanation first, then the SQLite text in parentheses at
    // the end.
    QVERIFY2(error.startsWith(QStringLiteral("Файл базы данных открыт только для чтения: изменения не сохранены.")),
             qPrintable(error));
    QVERIFY2(error.endsWith(QStringLiteral("(attempt to write a readonly database)")), qPrintable(error));
    // A count of zero shows the refused good was not written.
    QCOMPARE(m_world->store.scalar(QStringLiteral("SELECT count(*) FROM GOOD WHERE GOOD_NAME = 'Ячмень'")).toInt(), 0);
    m_world->goods->close();
}

void TestDirectoriesUser::lockedStoreIsToldInRussian()
{
    // The list is shown before the lock is taken, so its rows are read while the store is still
    // free.
    QVERIFY(show(m_world->goods.get()));
    // The list is read; a second program then holds the store.
    QSqlDatabase db = m_world->dm->ADO()->database();
    // The driver handle is a QVariant holding the sqlite3 pointer of the connection the forms use.
    // The busy timeout is set on that connection.
    auto *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
    sqlite3_busy_timeout(handle, 100);   // no need to wait the full time here
    // The lock is taken through store.db(), a separate connection. BEGIN EXCLUSIVE then makes the
    // add through the forms' connection fail once the 100 ms busy timeout runs out.
    QSqlQuery lock(m_world->store.db());
    QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const QString error = addGoodExpectingError();
    // The lock is released before the text is checked, so a failing check below leaves no lock
    // behind.
    QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
    QVERIFY2(error.startsWith(QStringLiteral("База данных занята другой программой: действие не выполнено.")),
             qPrintable(error));
    QVERIFY2(error.endsWith(QStringLiteral("(database is locked)")), qPrintable(error));
    m_world->goods->close();
}

void TestDirectoriesUser::closedListOffersNoRowCommands()
{
    m_world->store.addDistributor(QStringLiteral("Петров"));
    TfmDistributorList *list = m_world->distributors.get();
    QVERIFY(show(list));
    // With one distributor stored, Change is available after a successful read.
    QVERIFY(child<ui::FlatButton>(list, "sbChange")->isEnabled());
    list->close();

    // The store goes away: the next showing cannot read the list.
    m_world->dm->ADO()->close();
    QTemporaryDir empty;
    QDir::setCurrent(empty.path());
    QStringList boxes;
    ModalRun run = runWithModals(list, {{"showError", [&](QWidget *w) {
                                             boxes << boxText(w);
                                             clickBox(w, QMessageBox::Ok);
                                         }}},
                                 [&] { list->show(); });
    // The window still appears after the error. Change and Delete are off because no rows were
    // read, and Add stays available.
    QVERIFY(run.finished);
    QVERIFY(list->isVisible());
    QVERIFY(!child<ui::FlatButton>(list, "sbChange")->isEnabled());
    QVERIFY(!child<ui::FlatButton>(list, "sbDelete")->isEnabled());
    QVERIFY(child<ui::FlatButton>(list, "sbAdd")->isEnabled());

    list->close();
    // The store's folder becomes current again before the temporary folder is removed at the end
    // of the function.
    QDir::setCurrent(m_world->store.folder());

    // A command that reaches a list never read says so plainly.
    DataSet data(QStringLiteral("aqDistributors"));
    QString message;
    try {
        data.asInteger(IdDistributor);
    } catch (const DataError &e) {
        message = e.message();
    }
    QVERIFY2(message.startsWith(QStringLiteral("Данные не прочитаны из базы данных")), qPrintable(message));
    // The message must name the unread data, not a missing record.
    QVERIFY(!message.contains(QStringLiteral("не найдено")));
}

void TestDirectoriesUser::focusOnTheFirstControlAtEveryShowing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("other");   // a control the user left the focus in
    QTest::newRow("good dialog") << "fmGoodEdit" << "cbNsP" << "cePrice";
    QTest::newRow("distributor dialog") << "fmDistributorEdit" << "edFIO" << "edPhone";
    QTest::newRow("distributor dialog, the birthday") << "fmDistributorEdit" << "edFIO" << "mmAddress";
}

void TestDirectoriesUser::focusOnTheFirstControlAtEveryShowing()
{
    QFETCH(QString, window);
    QFETCH(QString, first);
    QFETCH(QString, other);
    // Any window name other than fmGoodEdit selects the distributor dialog.
    QWidget *dialog = window == QLatin1String("fmGoodEdit") ? static_cast<QWidget *>(m_world->goodEdit.get())
                                                            : static_cast<QWidget *>(m_world->distributorEdit.get());
    auto *firstControl = dialog->findChild<QWidget *>(first);
    auto *otherControl = dialog->findChild<QWidget *>(other);
    QVERIFY(firstControl && otherControl);

    auto *form = qobject_cast<ui::Form *>(dialog);
    QVERIFY(form);
    // The dialog is shown twice. The focus left in the other control at the first close must not
    // carry over to the second showing.
    for (int showing = 1; showing <= 2; ++showing) {
        QWidget *focusAtShowing = nullptr;
        bool marked = false;
        QWidget *focusAtClose = nullptr;
        const ModalRun run = runWithModals(nullptr, {{window, [&](QWidget *w) {
                                                          focusAtShowing = QApplication::focusWidget();
                                                          // The focus is marked: the control looks
                                                          // different once the focus leaves it.
                                                          const QImage focused = firstControl->grab().toImage();
                                                          otherControl->setFocus(Qt::MouseFocusReason);
                                                          // The two grabs must differ. An unchanged image
                                                          // means the focus on the first control was not
                                                          // drawn.
                                                          marked = firstControl->grab().toImage() != focused;
                                                          // Closed with the focus elsewhere, as a user leaves it.
                                                          focusAtClose = QApplication::focusWidget();
                                                          closeModal(w);
                                                      }}},
                                           [&] { form->showModal(); });
        QVERIFY(run.finished);
        QCOMPARE(run.unexpected, QStringList());
        // At each showing the focus must start in the first control, whatever control held it when
        // the dialog was last closed.
        QCOMPARE(focusAtShowing, firstControl);
        QVERIFY2(marked, qPrintable(QStringLiteral("showing %1").arg(showing)));
        QCOMPARE(focusAtClose, otherControl);
    }
}

void TestDirectoriesUser::columnTitlesShowWhole_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QList<int>>("columns");   // the columns without a design width
    QTest::newRow("goods") << "goods" << QList<int>{1, 2};
    QTest::newRow("distributors") << "distributors" << QList<int>{4};
}

void TestDirectoriesUser::columnTitlesShowWhole()
{
    QFETCH(QString, which);
    QFETCH(QList<int>, columns);
    SortableListForm *list = listOf(which);
    QVERIFY(show(list));
    auto *grid = list->findChild<ui::DataGrid *>();
    ui::GridHeader *header = grid->titleHeader();
    for (int c : columns) {
        // With the sort marker beside it, too.
        grid->setSortMarker(c, ui::SortMarker::Up);
        // The header's section position and size are asked for by the index modelColumn returns
        // for the grid column c.
        const int logical = grid->modelColumn(c);
        const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                        header->height() / 2);
        // An empty tooltip at the centre of the section is taken to mean the title fits without
        // being cut.
        QCOMPARE(grid->titleToolTip(at), QString());
    }
    list->close();
}

void TestDirectoriesUser::headersReadAsTheShownTitles_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("goods") << "goods" << QStringList{"Код товара", "Наименование товара", "Цена", "Облагается НсП"};
    QTest::newRow("distributors") << "distributors"
                                  << QStringList{"Код Дистрибьютора", "ФИО", "Адрес", "Телефон", "День рождения"};
}

void TestDirectoriesUser::headersReadAsTheShownTitles()
{
    QFETCH(QString, which);
    QFETCH(QStringList, titles);
    // One good and one distributor are added, so row 0 exists for cellAt in either list.
    m_world->store.addGood(QStringLiteral("Мыло"), 10.0, true);
    m_world->store.addDistributor(QStringLiteral("Петров"));
    SortableListForm *list = listOf(which);
    QVERIFY(show(list));
    auto *grid = list->findChild<ui::DataGrid *>();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
    QVERIFY(iface);
    // The grid is read aloud under the window's title.
    QCOMPARE(iface->text(QAccessible::Name), list->windowTitle());
    QAccessibleTableInterface *table = iface->tableInterface();
    QVERIFY(table);
    QCOMPARE(table->columnCount(), titles.size());
    QStringList descriptions;
    QStringList headerCells;
    // Each column's description and its header cell's name must both equal the title shown on
    // screen.
    for (int c = 0; c < table->columnCount(); ++c) {
        descriptions << table->columnDescription(c);
        QAccessibleInterface *cell = table->cellAt(0, c);
        QVERIFY(cell && cell->tableCellInterface());
        // The toolkit hands the header cells over unregistered: the caller
        // (as a screen reader's bridge does) registers and deletes them.
        const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
        // The guard frees the header interfaces at the end of each iteration, even when a QCOMPARE
        // below returns early.
        const auto release = qScopeGuard([&headers] {
            for (QAccessibleInterface *h : headers)
                QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(h));
        });
        QCOMPARE(headers.size(), 1);
        headerCells << headers.first()->text(QAccessible::Name);
    }
    QCOMPARE(descriptions, titles);
    QCOMPARE(headerCells, titles);
    list->close();
}

void TestDirectoriesUser::namedControlsHaveRussianNames_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("controls");
    // These controls are shared by both list windows. Each row adds its own grid name in front of
    // them.
    const QStringList listControls{"sbAdd", "sbChange", "sbDelete", "SpeedButton4", "ProgressBar1", "Panel1",
                                   "StatusBar1"};
    QTest::newRow("goods list") << "fmGoodsList" << (QStringList{"ehgGoods"} + listControls);
    QTest::newRow("distributors list") << "fmDistributorList" << (QStringList{"ehgDistributors"} + listControls);
    QTest::newRow("good dialog") << "fmGoodEdit"
                                 << QStringList{"lbCode", "paCode", "cbNsP", "edName", "cePrice", "rsbOk",
                                                "RxSpeedButton2"};
    QTest::newRow("distributor dialog") << "fmDistributorEdit"
                                        << QStringList{"lbCode", "paCode", "edFIO", "mmAddress", "deBirthday",
                                                       "edPhone", "rsbOk", "RxSpeedButton2"};
}

void TestDirectoriesUser::namedControlsHaveRussianNames()
{
    QFETCH(QString, window);
    QFETCH(QStringList, controls);
    // A good is stored so the goods list has a row to show.
    m_world->store.addGood(QStringLiteral("Мыло"), 10.0, true);
    QWidget *w = nullptr;
    if (window == QLatin1String("fmGoodsList"))
        w = m_world->goods.get();
    else if (window == QLatin1String("fmDistributorList"))
        w = m_world->distributors.get();
    else if (window == QLatin1String("fmGoodEdit")) {
        // Both dialogs are prepared to change record 7 with filled fields, so the controls are
        // named while they hold values.
        m_world->goodEdit->prepareChange(7, {QStringLiteral("Мыло"), Money::fromDouble(10.0), true});
        w = m_world->goodEdit.get();
    } else {
        m_world->distributorEdit->prepareChange(7, {QStringLiteral("Петров"), {QStringLiteral("Москва")},
                                                    QStringLiteral("(495)111-11-11"), std::nullopt});
        w = m_world->distributorEdit.get();
    }
    QVERIFY(show(w));
    QStringList unnamed;
    for (const QString &name : std::as_const(controls)) {
        auto *control = w->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        const QString spoken = spokenName(control);
        // Empty or Latin-bearing names are collected rather than failing on the first one, so a
        // single failure lists every offending control with what it reads.
        if (spoken.trimmed().isEmpty() || hasLatinLetter(spoken))
            unnamed << name + QStringLiteral(": ") + spoken;
    }
    // The window is hidden before the comparison, so a failure does not leave it on screen.
    w->hide();
    QCOMPARE(unnamed, QStringList());
}

TARVO_TEST_WIDGETS_MAIN(TestDirectoriesUser)
#include "tst_directories_user.moc"
