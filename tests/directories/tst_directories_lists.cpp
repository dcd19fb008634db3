// The two directory lists, goods and distributors: the grid and panel, the
// sort order chosen by title clicks and redone on every showing, the buttons
// of an empty list, the double click and a list whose table cannot be read.

#include "tests/common/TestMain.h"
#include "DirectoriesTest.h"

#include "data/DMUnit.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Formats.h"
#include "directories/DirectoriesFields.h"
#include "directories/DistrbutorEditUnit.h"
#include "directories/GoodEditUnit.h"
#include "directories/SpDistributorUnit.h"
#include "directories/SpGoodUnit.h"
#include "tests/store/StoreFixture.h"
#include "ui/DataGrid.h"
#include "ui/FlatButton.h"

#include <QDir>
#include <QTemporaryDir>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace tarvo;
using namespace tarvo::fields::directories;
using tarvo::test::clickTitle;

class TestLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void gridColumns_data();
    void gridColumns();
    void panelAndStatusBar_data();
    void panelAndStatusBar();
    void cellsShowTheirFormats();
    void titleClicksSortInTheStore_data();
    void titleClicksSortInTheStore();
    void everyShowingStartsInCodeOrder_data();
    void everyShowingStartsInCodeOrder();
    void emptyTable_data();
    void emptyTable();
    void doubleClickActsAsChange_data();
    void doubleClickActsAsChange();
    void unreadableTableStillShowsTheWindow();

private:
    // The list window of a data row ("goods" or "distributors"), shown.
    SortableListForm *showList(const QString &which);
    DataSet *queryOf(QWidget *list) const;
    ui::DataGrid *gridOf(QWidget *list) const;
    void fillStore();

    std::unique_ptr<test::Workspace> m_world;
};

void TestLists::initTestCase()
{
    // With a Russian default locale, prices show a decimal comma, as checked at "310,25" below.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestLists::init()
{
    m_world = std::make_unique<test::Workspace>();
    QVERIFY2(m_world->store.error().isEmpty(), qPrintable(m_world->store.error()));
}

void TestLists::cleanup()
{
    m_world.reset();
}

void TestLists::fillStore()
{
    // Code order differs from name, price and birthday order.
    test::fillGoods(m_world->store);
    test::fillDistributors(m_world->store);
}

SortableListForm *TestLists::showList(const QString &which)
{
    SortableListForm *list = m_world->list(which);
    // Returns null when the window could not be shown, so every caller checks the pointer before
    // using it.
    return test::showWindow(list) ? list : nullptr;
}

DataSet *TestLists::queryOf(QWidget *list) const
{
    // The goods window maps to "goods". Any other widget, including a null one, maps to
    // "distributors".
    return m_world->listData(list == m_world->goods.get() ? QStringLiteral("goods") : QStringLiteral("distributors"));
}

ui::DataGrid *TestLists::gridOf(QWidget *list) const
{
    return m_world->listGrid(list == m_world->goods.get() ? QStringLiteral("goods") : QStringLiteral("distributors"));
}

void TestLists::gridColumns_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<QList<int>>("alignments");
    // Kept as ints so they compare directly with int(column.alignment).
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const int right = int(Qt::AlignRight | Qt::AlignVCenter);
    const int centre = int(Qt::AlignCenter);
    // Columns without a design width take their field's display width: 50
    // characters for the name, 10 for a price or a date; a negative width is
    // such a width that the title needs more of (at least as wide as both).
    const int digit = QFontMetrics(QApplication::font()).horizontalAdvance(QLatin1Char('0'));
    const int nameWidth = digit * 50 + 4;
    const int defaultWidth = digit * 10 + 4;
    QTest::newRow("goods") << "goods" << "Товары" << QSize(988, 686)
                           << QStringList{"Код товара", "Наименование товара", "Цена", "Облагается НсП"}
                           << QList<int>{90, nameWidth, defaultWidth, 102}
                           << QList<int>{centre, left, right, centre};
    // The birthday column has no design width of its own. Its title is wider than ten digits, so
    // its entry is negative and is checked as a lower bound below.
    QTest::newRow("distributors") << "distributors" << "Дистрибьютеры" << QSize(767, 423)
                                  << QStringList{"Код Дистрибьютора", "ФИО", "Адрес", "Телефон", "День рождения"}
                                  << QList<int>{125, 142, 224, 106, -defaultWidth}
                                  << QList<int>{centre, left, left, centre, centre};
}

void TestLists::gridColumns()
{
    QFETCH(QString, which);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, widths);
    QFETCH(QList<int>, alignments);
    fillStore();
    SortableListForm *list = showList(which);
    QVERIFY(list);
    QCOMPARE(list->windowTitle(), caption);
    // frameGeometry includes the window frame, so this is the window's outer size.
    QCOMPARE(list->frameGeometry().size(), size);

    ui::DataGrid *grid = gridOf(list);
    QVERIFY(grid);
    QCOMPARE(grid->gridColumnCount(), titles.size());
    int total = 0;
    for (int c = 0; c < titles.size(); ++c) {
        const ui::GridColumn &column = grid->columns().at(c);
        QCOMPARE(column.title, titles.at(c));
        // For a negative entry, the design width must cover both the field's width and the title,
        // and the title must be the wider of the two.
        if (widths.at(c) < 0) {
            QVERIFY(grid->designWidth(c) >= -widths.at(c));
            QVERIFY(grid->designWidth(c) >= grid->titleWidth(c));
            QVERIFY(grid->titleWidth(c) > -widths.at(c));
        } else {
            QCOMPARE(grid->designWidth(c), widths.at(c));
        }
        QCOMPARE(int(column.alignment), alignments.at(c));
        QCOMPARE(column.titleAlignment, Qt::AlignCenter);
        QVERIFY(column.titleButton);
        // Columns are summed by their model column. modelColumn maps a grid column, which may be
        // ordered differently, to the model.
        total += grid->columnWidth(grid->modelColumn(c));
    }
    // Stretched proportionally to fill the grid.
    QCOMPARE(total, grid->viewport()->width());
    // The first column ends wider than its design width of 90 or 125, which shows that stretching
    // took place.
    QVERIFY(grid->columnWidth(grid->modelColumn(0)) > widths.at(0));
    // Read-only, whole rows, no indicator column.
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(!grid->isRowIndicatorShown());
    list->close();
}

void TestLists::panelAndStatusBar_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("goods") << "goods";
    QTest::newRow("distributors") << "distributors";
}

void TestLists::panelAndStatusBar()
{
    QFETCH(QString, which);
    fillStore();
    SortableListForm *list = showList(which);
    QVERIFY(list);
    auto *panel = list->findChild<QFrame *>(QStringLiteral("Panel1"));
    QVERIFY(panel);
    QCOMPARE(panel->height(), 41);
    const QList<std::pair<QString, QString>> buttons{{"sbAdd", "&Добавить"},
                                                     {"sbChange", "&Изменить"},
                                                     {"sbDelete", "&Удалить"},
                                                     {"SpeedButton4", "&Выход"}};
    QList<int> lefts;
    for (const auto &[name, text] : buttons) {
        auto *b = panel->findChild<ui::FlatButton *>(name);
        QVERIFY2(b, qPrintable(name));
        QCOMPARE(b->text(), text);
        QCOMPARE(b->size(), QSize(109, 33));
        QVERIFY(b->isEnabled());
        lefts << b->x();
    }
    auto *progress = panel->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"));
    QVERIFY(progress);
    QCOMPARE(progress->width(), 150);
    // The bar stands at its minimum, which is left unspecified, with a maximum of 100.
    QCOMPARE(progress->value(), progress->minimum());
    QCOMPARE(progress->maximum(), 100);
    // Add, change, delete at the left, the progress bar, exit at the right end.
    QVERIFY(lefts[0] < lefts[1] && lefts[1] < lefts[2]);
    QVERIFY(lefts[2] < progress->x() && progress->x() < lefts[3]);
    // The exit button's right edge lies within 10 pixels of the panel's right edge.
    QVERIFY(panel->width() - (lefts[3] + 109) < 10);

    auto *status = list->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    QVERIFY(status);
    QVERIFY(status->y() > panel->y());
    const QList<QLabel *> panels = status->findChildren<QLabel *>();
    // Exactly two label panels in the status bar, each 50 pixels wide and empty.
    QCOMPARE(panels.size(), 2);
    for (QLabel *p : panels) {
        QCOMPARE(p->width(), 50);
        QVERIFY(p->text().isEmpty());
    }
    list->close();
}

void TestLists::cellsShowTheirFormats()
{
    fillStore();
    SortableListForm *goods = showList(QStringLiteral("goods"));
    QVERIFY(goods);
    ui::DataGrid *grid = gridOf(goods);
    QAbstractItemModel *model = grid->model();
    // Row 4 is "Кофе", 310.25, untaxed; row 1 "Сахар", taxed.
    QCOMPARE(model->index(3, grid->modelColumn(2)).data().toString(),
             fmt::currency(Money::fromRaw(3102500), QLocale()));
    QVERIFY(model->index(3, grid->modelColumn(2)).data().toString().contains(QStringLiteral("310,25")));
    QVERIFY(grid->columns().at(3).checkBox);
    // Row 0 is Сахар, taxed, so its check cell is Checked. Row 3, Кофе, is Unchecked.
    QCOMPARE(model->index(0, grid->modelColumn(3)).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model->index(3, grid->modelColumn(3)).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    goods->close();

    SortableListForm *distributors = showList(QStringLiteral("distributors"));
    QVERIFY(distributors);
    grid = gridOf(distributors);
    model = grid->model();
    QCOMPARE(model->index(0, grid->modelColumn(4)).data().toString(), QStringLiteral("15.01.1970"));
    // Distributor row 1 has no phone and shows a placeholder text instead of an empty cell.
    QCOMPARE(model->index(1, grid->modelColumn(3)).data().toString(), QStringLiteral("<Нет телефона>"));
    // A cut address shows whole in the tool tip, one line under another.
    grid->setColumnWidth(grid->modelColumn(2), 40);
    QCOMPARE(grid->cellToolTip(model->index(0, grid->modelColumn(2))),
             QStringLiteral("Москва") + QChar(QChar::LineSeparator) + QStringLiteral("ул. Тверская, 1"));
    distributors->close();
}

void TestLists::titleClicksSortInTheStore_data()
{
    QTest::addColumn<QString>("which");
    // Title clicks by grid column; "^" in front holds Ctrl.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QList<int>>("codes");
    // One character per grid column: "v" is ascending, "^" descending, "-" unsorted.
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("orderLine");

    // Goods by code: 1 Сахар 55, 2 Мука 40.5, 3 Чай 120, 4 Кофе 310.25.
    QTest::newRow("code right after showing") << "goods" << QStringList{"0"} << QList<int>{4, 3, 2, 1}
                                              << "^---" << "order by ID_GOOD desc";
    QTest::newRow("code twice") << "goods" << QStringList{"0", "0"} << QList<int>{1, 2, 3, 4} << "v---"
                                << "order by ID_GOOD";
    QTest::newRow("name") << "goods" << QStringList{"1"} << QList<int>{4, 2, 1, 3} << "-v--"
                          << "order by GOOD_NAME collate NOCASE";
    QTest::newRow("name twice") << "goods" << QStringList{"1", "1"} << QList<int>{3, 1, 2, 4} << "-^--"
                                << "order by GOOD_NAME collate NOCASE desc";
    QTest::newRow("name three times") << "goods" << QStringList{"1", "1", "1"} << QList<int>{4, 2, 1, 3}
                                      << "-v--" << "order by GOOD_NAME collate NOCASE";
    // Ctrl on a descending column clears every marker, and the rows come back in ascending name
    // order.
    QTest::newRow("ctrl on a column marked up") << "goods" << QStringList{"1", "1", "^1"}
                                                << QList<int>{4, 2, 1, 3} << "----"
                                                << "order by GOOD_NAME collate NOCASE";
    QTest::newRow("plain click after the ctrl click") << "goods" << QStringList{"1", "1", "^1", "1"}
                                                      << QList<int>{4, 2, 1, 3} << "-v--"
                                                      << "order by GOOD_NAME collate NOCASE";
    // Ctrl on an ascending column turns it descending, as a plain second click would.
    QTest::newRow("ctrl on a column marked down") << "goods" << QStringList{"1", "^1"}
                                                  << QList<int>{3, 1, 2, 4} << "-^--"
                                                  << "order by GOOD_NAME collate NOCASE desc";
    // Ascending by price: 40.5 (2), 55 (1), 120 (3), 310.25 (4).
    QTest::newRow("price after name") << "goods" << QStringList{"1", "2"} << QList<int>{2, 1, 3, 4} << "--v-"
                                      << "order by PRICE";

    // Distributors by code: 1 Петров 1970, 2 Алексеев 1985, 3 Яковлев 1960.
    QTest::newRow("fio") << "distributors" << QStringList{"1"} << QList<int>{2, 1, 3} << "-v---"
                         << "order by FIO collate NOCASE";
    // Descending by birthday: 1985 (2), 1970 (1), 1960 (3).
    QTest::newRow("birthday twice") << "distributors" << QStringList{"4", "4"} << QList<int>{2, 1, 3}
                                    << "----^" << "order by BIRTHDAY desc";
    QTest::newRow("code right after showing, distributors") << "distributors" << QStringList{"0"}
                                                            << QList<int>{3, 2, 1} << "^----"
                                                            << "order by ID_DISTRIBUTOR desc";
}

void TestLists::titleClicksSortInTheStore()
{
    QFETCH(QString, which);
    QFETCH(QStringList, clicks);
    QFETCH(QList<int>, codes);
    QFETCH(QString, marks);
    QFETCH(QString, orderLine);
    fillStore();
    SortableListForm *list = showList(which);
    QVERIFY(list);
    DataSet *data = queryOf(list);
    ui::DataGrid *grid = gridOf(list);
    const QString code = which == QLatin1String("goods") ? IdGood
                                                         : IdDistributor;
    // A row added behind the window's back shows that every click reads afresh.
    if (which == QLatin1String("goods"))
        m_world->store.addGood(QStringLiteral("Ячмень"), 1.0, false);
    else
        m_world->store.addDistributor(QStringLiteral("Борисов Борис"));
    // The added row takes the next code: 5 for goods and 4 for distributors.
    const int added = codes.size() + 1;

    for (const QString &click : clicks) {
        const bool ctrl = click.startsWith(QLatin1Char('^'));
        clickTitle(grid, click.mid(ctrl ? 1 : 0).toInt(), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }

    QCOMPARE(test::markers(grid), marks);
    // Exactly two sql lines: the select and one order line.
    QCOMPARE(data->sql().size(), 2);
    QCOMPARE(data->sql().at(1), orderLine);
    QVariantList expected;
    QVariantList got = test::columnValues(data, code);
    // The added row is dropped wherever it sorted, so the rest keep their order for comparison. It
    // must be present, which proves the click read the table again.
    QVERIFY(got.removeOne(added));
    for (int c : codes)
        expected << c;
    QCOMPARE(got, expected);
    // Every sort puts the cursor, and the grid's current row, back on row 0.
    QCOMPARE(data->row(), 0);
    QCOMPARE(grid->currentIndex().row(), 0);
    list->close();
}

void TestLists::everyShowingStartsInCodeOrder_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("goods") << "goods";
    QTest::newRow("distributors") << "distributors";
}

void TestLists::everyShowingStartsInCodeOrder()
{
    QFETCH(QString, which);
    fillStore();
    SortableListForm *list = showList(which);
    QVERIFY(list);
    DataSet *data = queryOf(list);
    ui::DataGrid *grid = gridOf(list);
    clickTitle(grid, 1);
    clickTitle(grid, 1);
    QVERIFY(test::markers(grid).startsWith(QStringLiteral("-^")));

    // The exit button hides the window and deactivates its query.
    list->findChild<ui::FlatButton *>(QStringLiteral("SpeedButton4"))->click();
    QVERIFY(!list->isVisible());
    QVERIFY(!data->isActive());

    QVERIFY(showList(which));
    const QString code = which == QLatin1String("goods") ? IdGood
                                                         : IdDistributor;
    // On a new showing, the sql is reset to select plus code order, whatever sort was chosen
    // before.
    QCOMPARE(data->sql(), (QStringList{which == QLatin1String("goods") ? "SELECT * FROM Good"
                                                                        : "SELECT * FROM DISTRIBUTOR",
                                       which == QLatin1String("goods") ? "ORDER BY ID_GOOD"
                                                                        : "ORDER BY ID_DISTRIBUTOR"}));
    QVariantList sorted = test::columnValues(data, code);
    std::sort(sorted.begin(), sorted.end(), [](const QVariant &a, const QVariant &b) { return a.toInt() < b.toInt(); });
    QCOMPARE(test::columnValues(data, code), sorted);
    // The markers reset too: ascending on the code column and none on the others.
    QCOMPARE(test::markers(grid), QStringLiteral("v") + QString(grid->gridColumnCount() - 1, QLatin1Char('-')));
    // Closing by the close box closes the query as well.
    list->close();
    QVERIFY(!data->isActive());
}

void TestLists::emptyTable_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("goods") << "goods";
    QTest::newRow("distributors") << "distributors";
}

void TestLists::emptyTable()
{
    QFETCH(QString, which);
    // No fillStore here, so both tables are empty.
    SortableListForm *list = showList(which);
    QVERIFY(list);
    DataSet *data = queryOf(list);
    ui::DataGrid *grid = gridOf(list);
    QVERIFY(data->isActive());
    QCOMPARE(data->rowCount(), 0);
    const auto button = [list](const char *name) {
        return list->findChild<ui::FlatButton *>(QString::fromLatin1(name));
    };
    // With zero rows, change and delete are disabled, while add and exit stay enabled.
    QVERIFY(!button("sbChange")->isEnabled());
    QVERIFY(!button("sbDelete")->isEnabled());
    QVERIFY(button("sbAdd")->isEnabled());
    QVERIFY(button("SpeedButton4")->isEnabled());

    {
        // A double click brings up nothing.
        const test::ModalRun none = test::runWithModals(list, {}, [&] {
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
            // Waits 100 ms, so a window opened late would still be caught inside the run.
            QTest::qWait(100);
        });
        QCOMPARE(none.unexpected, QStringList());
    }

    // Title clicks still read the table and move the markers.
    if (which == QLatin1String("goods"))
        m_world->store.addGood(QStringLiteral("Соль"), 12.0, true);
    else
        m_world->store.addDistributor(QStringLiteral("Смирнов Сергей"));
    clickTitle(grid, 1);
    // The title click read the table again and found the one row added meanwhile.
    QCOMPARE(data->rowCount(), 1);
    QVERIFY(test::markers(grid).startsWith(QStringLiteral("-v")));
    // The buttons follow the row count only on showing and after a change of data.
    QVERIFY(!button("sbChange")->isEnabled());

    button("SpeedButton4")->click();
    QVERIFY(!list->isVisible());
}

void TestLists::doubleClickActsAsChange_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("goods") << "goods" << "fmGoodEdit";
    QTest::newRow("distributors") << "distributors" << "fmDistributorEdit";
}

void TestLists::doubleClickActsAsChange()
{
    QFETCH(QString, which);
    QFETCH(QString, dialog);
    fillStore();
    SortableListForm *list = showList(which);
    QVERIFY(list);
    ui::DataGrid *grid = gridOf(list);
    DataSet *data = queryOf(list);

    QString shownCode;
    bool codeRowShown = false;
    // The rectangle of row 1, name column. Its centre is clicked below.
    const QRect second = grid->visualRect(grid->model()->index(1, grid->modelColumn(1)));
    const test::ModalRun script = test::runWithModals(
        list,
        {{dialog,
          [&](QWidget *w) {
              auto *code = w->findChild<QLabel *>(QStringLiteral("paCode"));
              shownCode = code->text();
              codeRowShown = code->isVisible();
              test::closeModal(w);
          }}},
        [&] {
            // A single click first makes row 1 current. The double click then opens the change
            // dialog for it.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
        });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());
    QVERIFY(codeRowShown);
    // Row 1 in code order is code 2, and the cursor stays there after the dialog closes.
    QCOMPARE(shownCode, QStringLiteral("2"));
    QCOMPARE(data->row(), 1);
    list->close();
}

void TestLists::unreadableTableStillShowsTheWindow()
{
    // No store in the working folder: the error box, then the window, empty.
    QTemporaryDir empty;
    // The working directory becomes an empty temporary folder, so the store file cannot be found
    // there.
    QDir::setCurrent(empty.path());
    QString error;
    const test::ModalRun script = test::runWithModals(m_world->goods.get(),
                                                      {{"showError",
                                                        [&](QWidget *w) {
                                                            error = test::boxText(w);
                                                            test::clickBox(w, QMessageBox::Ok);
                                                        }}},
                                                      [&] { m_world->goods->show(); });
    QVERIFY(script.finished);
    QCOMPARE(script.unexpected, QStringList());
    QVERIFY(!error.isEmpty());
    QVERIFY(m_world->goods->isVisible());
    DataSet *data = queryOf(m_world->goods.get());
    // The query stays inactive and the grid empty, yet the window is shown.
    QVERIFY(!data->isActive());
    QCOMPARE(gridOf(m_world->goods.get())->model()->rowCount(), 0);
    m_world->goods->close();
    QVERIFY(!m_world->goods->isVisible());
    // Showing the window did not create a store file in the empty folder.
    QVERIFY(!QFile::exists(empty.filePath(QStringLiteral("Tarvo.mdb"))));
}

TARVO_TEST_WIDGETS_MAIN(TestLists)
#include "tst_directories_lists.moc"
