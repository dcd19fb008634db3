// The lists' sort rule through a real grid and data set: the order line of
// the query after title clicks, the markers, and what a showing resets in
// each variant.

#include "tests/common/TestMain.h"
#include "data/Connection.h"
#include "data/DMUnit.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "tests/store/StoreFixture.h"
#include "ui/DataGrid.h"
#include "ui/GridHeader.h"
#include "ui/ListSortRule.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::ui;

// QFETCH can only take the variant from a data column once the type is registered with the
// meta-type system.
Q_DECLARE_METATYPE(ListSortRule::Variant)

namespace {

// "-" none, "v" down, "^" up, per grid column.
QString markers(const DataGrid &grid)
{
    // Builds one character per grid column, so a down marker on column 0 and none on column 1
    // gives "v-".
    QString out;
    for (int c = 0; c < grid.gridColumnCount(); ++c)
        out += grid.sortMarker(c) == SortMarker::Down ? QLatin1Char('v')
               : grid.sortMarker(c) == SortMarker::Up ? QLatin1Char('^')
                                                      : QLatin1Char('-');
    return out;
}

void clickTitle(DataGrid &grid, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    GridHeader *header = grid.titleHeader();
    // Grid columns and model columns can differ, and the header's sections are counted in model
    // columns, so the grid column is mapped before the section is found.
    const int logical = grid.modelColumn(column);
    // Clicks at the horizontal centre of the section, half a line height above the header's bottom
    // edge, so the click lands in the header's last line.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                      QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                             header->height() - header->lineHeight() / 2));
}

} // namespace

class TestListSort : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clicksAndShowings_data();
    void clicksAndShowings();
};

void TestListSort::clicksAndShowings_data()
{
    QTest::addColumn<ListSortRule::Variant>("variant");
    // A -1 entry clicks column 1 while Ctrl is held.
    QTest::addColumn<QList<int>>("clicks");          // grid columns; -1: a Ctrl-click on column 1
    QTest::addColumn<QStringList>("text");           // the query text after the clicks
    QTest::addColumn<QString>("names");              // the names in the order read
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("marksAfterShow");

    using V = ListSortRule::Variant;
    const QString select = QStringLiteral("select * from GOOD");
    // With no clicks, Lists keeps the default order line given to the rule, so the names come in
    // code order and column 0 shows a down marker.
    QTest::newRow("lists: shown in code order") << V::Lists << QList<int>{}
        << QStringList{select, QStringLiteral("ORDER BY ID_GOOD")} << QStringLiteral("ВБА") << QStringLiteral("v-")
        << QStringLiteral("v-");
    // A click on the column already marked down sorts it descending and turns the marker up, but
    // showing the window again brings back the default marker "v-".
    QTest::newRow("lists: code column clicked sorts descending") << V::Lists << QList<int>{0}
        << QStringList{select, QStringLiteral("order by ID_GOOD desc")} << QStringLiteral("АБВ")
        << QStringLiteral("^-") << QStringLiteral("v-");
    // The first click on the name column sorts ascending and the second sorts descending, which
    // ends with an up marker.
    QTest::newRow("lists: by name, twice") << V::Lists << QList<int>{1, 1}
        << QStringList{select, QStringLiteral("order by GOOD_NAME collate NOCASE desc")} << QStringLiteral("ВБА")
        << QStringLiteral("-^") << QStringLiteral("v-");
    // A Ctrl-click on a column marked up sorts ascending and clears every marker.
    QTest::newRow("lists: ctrl-click on up sorts ascending, no marker") << V::Lists << QList<int>{1, 1, -1}
        << QStringList{select, QStringLiteral("order by GOOD_NAME collate NOCASE")} << QStringLiteral("АБВ")
        << QStringLiteral("--") << QStringLiteral("v-");
    // Orders leaves the query as a single select line with no markers until the first title click.
    QTest::newRow("orders: one line until the first click") << V::Orders << QList<int>{}
        << QStringList{select} << QStringLiteral("ВБА") << QStringLiteral("--") << QStringLiteral("--");
    QTest::newRow("orders: first click appends") << V::Orders << QList<int>{1}
        << QStringList{select, QStringLiteral("order by GOOD_NAME collate NOCASE")} << QStringLiteral("АБВ")
        << QStringLiteral("-v") << QStringLiteral("-v");
    // Clicks 1, 0, 0, 1 end with the same text as one click on the name column, because each later
    // click replaces the order line rather than adding another.
    QTest::newRow("orders: later clicks replace") << V::Orders << QList<int>{1, 0, 0, 1}
        << QStringList{select, QStringLiteral("order by GOOD_NAME collate NOCASE")} << QStringLiteral("АБВ")
        << QStringLiteral("-v") << QStringLiteral("-v");
    // In Orders a descending sort and its up marker are still there after the showing, unlike the
    // Lists row with the same clicks.
    QTest::newRow("orders: descending survives the showing") << V::Orders << QList<int>{0, 0}
        << QStringList{select, QStringLiteral("order by ID_GOOD desc")} << QStringLiteral("АБВ")
        << QStringLiteral("^-") << QStringLiteral("^-");
}

void TestListSort::clicksAndShowings()
{
    QFETCH(ListSortRule::Variant, variant);
    QFETCH(QList<int>, clicks);
    QFETCH(QStringList, text);
    QFETCH(QString, names);
    QFETCH(QString, marks);
    QFETCH(QString, marksAfterShow);

    StoreFixture store;
    // The fixture reports setup failures as text, and an empty text means the store is ready.
    QVERIFY2(store.error().isEmpty(), qPrintable(store.error()));
    const QString saved = QDir::currentPath();
    // The connection below is taken from the working folder, so the current directory is moved to
    // the fixture's folder and put back at the end.
    QDir::setCurrent(store.folder());
    // Code order differs from name order: В, Б, А.
    store.addGood(QStringLiteral("В"), 3, true);
    store.addGood(QStringLiteral("Б"), 2, true);
    store.addGood(QStringLiteral("А"), 1, true);
    {
        TDM dm(Connection::workingFolderStore());
        DataSet query(QStringLiteral("aqGoods"));
        DataSetModel model(&query);
        model.setFields({QStringLiteral("ID_GOOD"), QStringLiteral("GOOD_NAME")});
        DataGrid grid;
        grid.setModel(&model);
        QList<GridColumn> columns;
        for (int c = 0; c < 2; ++c) {
            GridColumn column = GridColumn::make(c, QStringLiteral("Колонка %1").arg(c), 100);
            // Both grid columns are given title buttons, since the clicks and markers below are
            // checked on those columns.
            column.titleButton = true;
            columns << column;
        }
        grid.setColumns(columns);
        // Field names are listed in grid-column order, followed by the base select and the default
        // order line that Lists falls back to.
        ListSortRule rule(variant, &query, &grid, {QStringLiteral("ID_GOOD"), QStringLiteral("GOOD_NAME")},
                          QStringLiteral("select * from GOOD"), QStringLiteral("ORDER BY ID_GOOD"));
        // Only the column and the marker the grid reports reach the rule. The modifiers are
        // dropped, so the Ctrl-click rows depend on the marker the grid passes.
        QObject::connect(&grid, &DataGrid::titleBtnClick, &grid,
                         [&](int column, SortMarker marker, Qt::KeyboardModifiers) { rule.titleClick(column, marker); });
        grid.resize(300, 200);
        grid.show();
        // The window has to be exposed before the mouse clicks on the header viewport can land.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        // prepareShow runs before open, the same order as when the window is shown.
        rule.prepareShow();
        query.open();
        for (int click : clicks) {
            clickTitle(grid, click < 0 ? 1 : click, click < 0 ? Qt::ControlModifier : Qt::NoModifier);
            // After every click the query text holds at most the base select and one order line.
            QVERIFY(query.sql().size() <= 2);
        }
        QString read;
        for (int r = 0; r < query.rowCount(); ++r)
            read += query.valueAt(r, query.fieldIndex(QStringLiteral("GOOD_NAME"))).toString();
        QCOMPARE(query.sql(), text);
        QCOMPARE(read, names);
        // After a reorder the current row is expected to be the first one.
        QCOMPARE(query.row(), 0);
        QCOMPARE(markers(grid), marks);

        // The window closed and shown again.
        query.close();
        rule.prepareShow();
        query.open();
        QCOMPARE(markers(grid), marksAfterShow);
        // Orders keeps the clicked order line. Lists returns to the base select with the default
        // ORDER BY line.
        if (variant == ListSortRule::Variant::Orders)
            QCOMPARE(query.sql(), text);
        else
            QCOMPARE(query.sql(), (QStringList{QStringLiteral("select * from GOOD"), QStringLiteral("ORDER BY ID_GOOD")}));
        query.close();
    }
    QDir::setCurrent(saved);
}

TARVO_TEST_WIDGETS_MAIN(TestListSort)
#include "tst_ui_listsort.moc"
