/*
 * Qt Test suite that drives a real, usually shown DataGrid with synthetic mouse, key and help
 * events. It checks title-button sort markers, merged multi-level titles, column widths that fill
 * the viewport, figure columns shown whole, tool tips on cut text, and the two-way link between
 * the grid's current row and a CurrentRowModel. Two fake models feed it: FakeRows counts
 * setCurrentRow calls and can refuse a move, move by itself or reset, while FigureRows answers a
 * field type per column and records the furthest row it was asked to display. Free helpers build
 * column lists, find click points in the title header's viewport and add up the shown column
 * widths. Most tests show the grid and wait for it to be exposed before clicking or measuring,
 * because header geometry and fitted widths are only real after layout.
 */
#include "tests/common/TestMain.h"
#include "data/CurrentRowModel.h"
#include "data/FieldDef.h"
#include "tests/common/GridFigures.h"
#include "tests/common/Modal.h"
#include "ui/DataGrid.h"
#include "ui/GridHeader.h"
#include "ui/RowIndicator.h"

#include <QDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolTip>

#include <algorithm>

using namespace tarvo;
using namespace tarvo::ui;

namespace {

// A table of generated texts with a current row, standing in for a data set.
class FakeRows : public CurrentRowModel
{
public:
    // Starts with the given row and column counts and row 0 as its current row.
    explicit FakeRows(int rows, int columns = 3)
        : m_rows(rows), m_columns(columns) {}

    // A valid parent gets zero rows, which keeps the model a flat table.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Each cell displays its own coordinates, for example row 2, column 1 reads "r2c1"; every
        // other role is left empty.
        if (role == Qt::DisplayRole)
            return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
        return {};
    }
    int currentRow() const override { return m_current; }
    // Called by the grid when the user moves. The test may refuse the move, and a move to the row
    // that is already current emits nothing.
    void setCurrentRow(int row) override
    {
        // Counted before the refusal check so that even a refused or no-op request is visible;
        // tests compare the count before and after to prove the grid did not call back into the
        // model while only following it.
        ++setCalls;
        // A refused move leaves m_current untouched and emits no signal, so the grid has to bring
        // itself back to the model's row on its own.
        if (refuse || row == m_current)
            return;
        m_current = row;
        Q_EMIT currentRowChanged(row);
    }
    // The data set moving by itself (a re-read, a locate).
    void moveTo(int row)
    {
        // Skips setCalls and the refuse flag, so it plays a move the grid did not ask for.
        m_current = row;
        Q_EMIT currentRowChanged(row);
    }
    void reload(int rows, int current)
    {
        // The new row count and current row are set between begin and end of the reset, so a view
        // reading currentRow() after endResetModel sees the new values; reload(0, -1) stands for
        // an empty set with no current row.
        beginResetModel();
        m_rows = rows;
        m_current = current;
        endResetModel();
    }

    // Number of setCurrentRow calls since construction, refused ones included.
    int setCalls = 0;
    // When true, setCurrentRow records the call but never moves or emits.
    bool refuse = false;

private:
    int m_rows;
    int m_columns;
    // Row 0 is current from the start, so a freshly attached grid has a row to select.
    int m_current = 0;
};

// A list of goods with a name, an amount and a quantity per row, answering
// each column's field type as a data set's model does. Rows hold short
// figures unless given wide ones; the model notes the furthest row read.
class FigureRows : public CurrentRowModel
{
public:
    // Rows have no current-row behaviour here; only their texts and field types matter.
    explicit FigureRows(int rows)
        : m_rows(rows) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Column 0 is Text, column 1 Currency and column 2 Integer. The array is indexed by column
        // without a bound check, which relies on columnCount being 3.
        if (role == FieldTypeRole) {
            static const FieldType types[] = {FieldType::Text, FieldType::Currency, FieldType::Integer};
            return int(types[index.column()]);
        }
        // Leaving early for other roles means only display reads move furthestRow, so field-type
        // queries do not count as reading a row.
        if (role != Qt::DisplayRole)
            return {};
        // data() is const, hence the mutable field. A test with 3000 rows uses it to check that
        // only rows near the view were read.
        furthestRow = std::max(furthestRow, index.row());
        // value() on a row or column with no entry yields an empty hash or string, so the empty
        // check falls back to the fixed texts below.
        const QString wide = wideFigures.value(index.row()).value(index.column());
        if (!wide.isEmpty())
            return wide;
        // The fixed texts are a long name, a short amount and a one-digit quantity.
        switch (index.column()) {
        case 0:
            return QStringLiteral("Гель для душа «Палмолив» с ароматом лаванды, 250 мл");
        case 1:
            return QStringLiteral("530,00 ₽");
        default:
            return QStringLiteral("4");
        }
    }
    // Current row is fixed at 0 and moves are ignored: the tests using this model look at widths
    // and texts only.
    int currentRow() const override { return 0; }
    void setCurrentRow(int) override {}

    // Figures of single rows: row -> column -> text.
    QHash<int, QHash<int, QString>> wideFigures;
    // -1 until the first display read; afterwards the highest row index read so far.
    mutable int furthestRow = -1;

private:
    int m_rows;
};

// Three goods columns with two-level titles and designed widths 300, 40 and 30. Columns 0 and 2
// share the top title but are not adjacent, which the "not adjacent" case below expects to keep
// apart; amount and quantity use centred alignment.
QList<GridColumn> goodsColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    return {GridColumn::make(0, QStringLiteral("Товар|Наименование"), 300),
            GridColumn::make(1, QStringLiteral("Сумма|Позиции"), 40, centre),
            GridColumn::make(2, QStringLiteral("Товар|Количество"), 30, centre)};
}

// Builds count columns of 100 pixels over model columns 0..count-1, titled "Колонка 0", "Колонка
// 1" and so on, each with titleButton set so a click on its title emits titleBtnClick.
QList<GridColumn> buttonColumns(int count)
{
    QList<GridColumn> columns;
    for (int c = 0; c < count; ++c) {
        GridColumn column = GridColumn::make(c, QStringLiteral("Колонка %1").arg(c), 100);
        column.titleButton = true;
        columns << column;
    }
    return columns;
}

// A grid of three title-button columns over a few rows, 500 x 200, not shown.
struct ButtonGrid
{
    // The model is declared before the grid, so it is built first and destroyed last, and the grid
    // never outlives the model it points to.
    explicit ButtonGrid(int rows)
        : model(rows)
    {
        grid.setModel(&model);
        grid.setColumns(buttonColumns(3));
        // Three 100-pixel columns in a 500-pixel grid, so the title-click tests have room and the
        // columns are stretched to fill it.
        grid.resize(500, 200);
    }
    FakeRows model;
    DataGrid grid;
};

// Centre of the lowest title line of a column, in header viewport coordinates.
QPoint leafPoint(const DataGrid &grid, int column)
{
    // Header sections are indexed by model (logical) column, so the grid column is mapped first.
    // For a section starting at 100 with width 100 in a 60-pixel header with 20-pixel lines, the
    // point is (150, 50), the middle of the bottom line.
    const GridHeader *header = grid.titleHeader();
    const int logical = grid.modelColumn(column);
    return QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                  header->height() - header->lineHeight() / 2);
}

// A double click as the window system delivers it: press, release, double
// click, release.
void doubleClick(QWidget *widget, const QPoint &pos)
{
    // Release after press completes an ordinary click first, so the view handles the press (moving
    // the current row) before the double click arrives.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

// Adds the widths of the columns the grid shows, mapping each through modelColumn; hidden model
// columns are left out, so comparing the sum with the viewport width checks that the shown columns
// fill it exactly.
int sumOfWidths(const DataGrid &grid)
{
    int sum = 0;
    for (int c = 0; c < grid.gridColumnCount(); ++c)
        sum += grid.columnWidth(grid.modelColumn(c));
    return sum;
}

} // namespace

// Each private slot is one test, and a slot with a _data twin runs once per data row added there.
class TestDataGrid : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before every test, so any default-constructed QLocale in the grid formats and
    // measures with Russian conventions, matching the comma-decimal figures used below.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void titleClickMovesMarker_data();
    void titleClickMovesMarker();
    void titleClickIgnoredOnPlainTitlesAndMergedCells();
    void autoMarkingOff();
    void handlerKeepsMarkersThroughItsBox();
    void markerApiKeepsOneColumnMarked();
    void mergedTitles_data();
    void mergedTitles();
    void headerGrowsWithLevels();
    void columnsFillViewport();
    void userResizeKeepsFilling();
    void columnsFollowDefinitions();
    void columnsBeforeModel();
    void editingFollowsSwitchAndReadOnlyColumns();
    void cellToolTipOnlyWhenCut();
    void figuresShowWhole_data();
    void figuresShowWhole();
    void figureThatCannotFitShowsHashes();
    void figuresMeasuredInViewOnly();
    void userCannotNarrowAFigureColumn();
    void titleToolTipOnlyWhenCut();
    void clickMovesModelRow();
    void modelMovesGrid();
    void resetKeepsModelRow();
    void refusedMoveReturnsToModelRow();
    void doubleClickOnRowsOnly();
    void rowIndicatorFollowsCurrentRow();
};

// markedColumn -1 means no marker is set before the click. reported is the marker the signal
// carries, the state before the click, and after is the clicked column's marker once the click is
// handled. Every other column is expected to end with no marker.
void TestDataGrid::titleClickMovesMarker_data()
{
    QTest::addColumn<int>("markedColumn");
    QTest::addColumn<SortMarker>("marked");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<SortMarker>("reported");
    QTest::addColumn<SortMarker>("after");

    // Plain clicks cycle None to Down to Up to Down.
    QTest::newRow("none -> down") << -1 << SortMarker::None << 1 << false << SortMarker::None << SortMarker::Down;
    QTest::newRow("down -> up") << 1 << SortMarker::Down << 1 << false << SortMarker::Down << SortMarker::Up;
    QTest::newRow("up -> down") << 1 << SortMarker::Up << 1 << false << SortMarker::Up << SortMarker::Down;
    // Ctrl on an Up marker is the only case that clears it; Ctrl on None or Down moves it as a
    // plain click does.
    QTest::newRow("ctrl: up -> none") << 1 << SortMarker::Up << 1 << true << SortMarker::Up << SortMarker::None;
    QTest::newRow("ctrl: none -> down") << -1 << SortMarker::None << 1 << true << SortMarker::None << SortMarker::Down;
    QTest::newRow("ctrl: down -> up") << 1 << SortMarker::Down << 1 << true << SortMarker::Down << SortMarker::Up;
    // The clicked column had no marker, so None is reported; the new marker starts at Down and
    // column 0's marker is dropped.
    QTest::newRow("other column loses its down") << 0 << SortMarker::Down << 2 << false << SortMarker::None << SortMarker::Down;
    QTest::newRow("other column loses its up") << 2 << SortMarker::Up << 0 << false << SortMarker::None << SortMarker::Down;
    // Ctrl on an unmarked column behaves like a plain click even while another column is marked:
    // None reported, Down after, and column 0 loses its Up.
    QTest::newRow("ctrl on unmarked, other marked") << 0 << SortMarker::Up << 1 << true << SortMarker::None << SortMarker::Down;
}

void TestDataGrid::titleClickMovesMarker()
{
    QFETCH(int, markedColumn);
    QFETCH(SortMarker, marked);
    QFETCH(int, clicked);
    QFETCH(bool, ctrl);
    QFETCH(SortMarker, reported);
    QFETCH(SortMarker, after);

    ButtonGrid shown(3);
    DataGrid &grid = shown.grid;
    // The grid has to be shown and exposed so the header has a real height and section positions
    // for leafPoint.
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    if (markedColumn >= 0)
        grid.setSortMarker(markedColumn, marked);

    // What the handler sees while the signal runs: the marker has not moved yet.
    QList<SortMarker> seenDuringSignal;
    // Connected before the spy and to an object in the same thread, so the lambda runs inside the
    // emit and records the marker as it stands at that moment.
    connect(&grid, &DataGrid::titleBtnClick, &grid,
            [&](int column, SortMarker, Qt::KeyboardModifiers) { seenDuringSignal << grid.sortMarker(column); });
    QSignalSpy spy(&grid, &DataGrid::titleBtnClick);

    // The click goes to the header's viewport, which receives mouse input for the titles, at the
    // middle of the clicked column's bottom line.
    QTest::mouseClick(grid.titleHeader()->viewport(), Qt::LeftButton,
                      ctrl ? Qt::ControlModifier : Qt::NoModifier, leafPoint(grid, clicked));

    QCOMPARE(spy.size(), 1);
    // Arguments arrive as column, marker before the click, then keyboard modifiers.
    QCOMPARE(spy.at(0).at(0).toInt(), clicked);
    QCOMPARE(spy.at(0).at(1).value<SortMarker>(), reported);
    QCOMPARE(bool(spy.at(0).at(2).value<Qt::KeyboardModifiers>() & Qt::ControlModifier), ctrl);
    // Equal to reported, meaning the marker only moves after every handler has returned.
    QCOMPARE(seenDuringSignal, QList<SortMarker>{reported});
    // At most one column is marked afterwards: the clicked one, holding after.
    for (int c = 0; c < 3; ++c)
        QCOMPARE(grid.sortMarker(c), c == clicked ? after : SortMarker::None);
    // The header keeps its own marker per model column and has to agree with the grid's.
    QCOMPARE(grid.titleHeader()->sortMarker(grid.modelColumn(clicked)), after);
}

// Columns 1 and 2 share the top title "Дистрибьютор" and are buttons; column 0 has two levels and
// is not a button.
void TestDataGrid::titleClickIgnoredOnPlainTitlesAndMergedCells()
{
    FakeRows model(2, 3);
    DataGrid grid;
    grid.setModel(&model);
    QList<GridColumn> columns;
    columns << GridColumn::make(0, QStringLiteral("Код|1"), 100)
            << GridColumn::make(1, QStringLiteral("Дистрибьютор|ФИО|2"), 100)
            << GridColumn::make(2, QStringLiteral("Дистрибьютор|Адрес|3"), 100);
    columns[1].titleButton = true;
    columns[2].titleButton = true;
    grid.setColumns(columns);
    grid.resize(500, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy spy(&grid, &DataGrid::titleBtnClick);
    QWidget *bar = grid.titleHeader()->viewport();

    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, leafPoint(grid, 0));   // not a button
    // y = 2 lands in the top line of the three-line bar, where columns 1 and 2 share one merged
    // cell that belongs to neither column's button.
    const QPoint top(leafPoint(grid, 1).x(), 2);                                    // "Дистрибьютор", merged
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, top);
    // Neither the plain title nor the merged cell emits a click or sets a marker.
    QCOMPARE(spy.size(), 0);
    QCOMPARE(grid.sortMarker(0), SortMarker::None);
    QCOMPARE(grid.sortMarker(1), SortMarker::None);

    // The column's own middle line ("ФИО") is part of its button.
    const QPoint middle(leafPoint(grid, 1).x(), grid.titleHeader()->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, middle);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 1);
    QCOMPARE(grid.sortMarker(1), SortMarker::Down);
}

// With auto marking off the click is still reported, but neither marker moves: column 0 keeps Down
// and column 1 stays unmarked.
void TestDataGrid::autoMarkingOff()
{
    ButtonGrid shown(2);
    DataGrid &grid = shown.grid;
    grid.setAutoSortMarking(false);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setSortMarker(0, SortMarker::Down);
    QSignalSpy spy(&grid, &DataGrid::titleBtnClick);
    QTest::mouseClick(grid.titleHeader()->viewport(), Qt::LeftButton, Qt::NoModifier, leafPoint(grid, 1));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(grid.sortMarker(0), SortMarker::Down);
    QCOMPARE(grid.sortMarker(1), SortMarker::None);
}

void TestDataGrid::handlerKeepsMarkersThroughItsBox()
{
    ButtonGrid shown(2);
    DataGrid &grid = shown.grid;
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setSortMarker(0, SortMarker::Down);
    // The first click is refused: the handler keeps the markers and shows a
    // box before it returns, the events of its modal loop handled meanwhile.
    bool refuse = true;
    int boxes = 0;
    // The handler ignores clicks once refuse is false, so the second click takes the normal path.
    connect(&grid, &DataGrid::titleBtnClick, &grid, [&] {
        if (!refuse)
            return;
        // Asked for before the box runs its own event loop, so the request is in place while other
        // events are handled inside exec().
        grid.keepSortMarkers();
        // The callback counts each modal box and closes it, which lets exec() return and the click
        // handling finish.
        test::whenModal([&boxes](QWidget *box) {
            ++boxes;
            box->close();
        });
        QDialog box(&grid);
        box.exec();
    });
    QWidget *bar = grid.titleHeader()->viewport();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, leafPoint(grid, 1));
    // Exactly one box means the handler ran once for the first click.
    QCOMPARE(boxes, 1);
    QCOMPARE(grid.sortMarker(0), SortMarker::Down);
    QCOMPARE(grid.sortMarker(1), SortMarker::None);
    // The next click that sorts moves them as usual.
    refuse = false;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, leafPoint(grid, 1));
    QCOMPARE(grid.sortMarker(0), SortMarker::None);
    QCOMPARE(grid.sortMarker(1), SortMarker::Down);
}

void TestDataGrid::markerApiKeepsOneColumnMarked()
{
    // Never shown: the marker API works without any layout.
    ButtonGrid unshown(2);
    DataGrid &grid = unshown.grid;
    grid.setSortMarker(0, SortMarker::Down);
    // Marking column 2 removes column 0's marker, so at most one column is marked at a time.
    grid.setSortMarker(2, SortMarker::Up);
    QCOMPARE(grid.sortMarker(0), SortMarker::None);
    QCOMPARE(grid.sortMarker(2), SortMarker::Up);
    grid.setSortMarker(0, SortMarker::None);           // clearing another column changes nothing
    QCOMPARE(grid.sortMarker(2), SortMarker::Up);
    // Markers belong to the grid: a re-read of the model keeps them.
    unshown.model.reload(5, 0);
    QCOMPARE(grid.sortMarker(2), SortMarker::Up);
    // Header markers are indexed by model column; in ButtonGrid grid column 2 is model column 2.
    QCOMPARE(grid.titleHeader()->sortMarker(2), SortMarker::Up);
    // Removes every column's marker at once.
    grid.clearSortMarkers();
    for (int c = 0; c < 3; ++c)
        QCOMPARE(grid.sortMarker(c), SortMarker::None);
}

// Each title is split at '|' into levels, level 0 at the top.
void TestDataGrid::mergedTitles_data()
{
    QTest::addColumn<QStringList>("titles");
    // Quadruples: column, level, first and last column of the cell holding that level.
    QTest::addColumn<QList<int>>("spans");

    // For example 2, 0, 2, 3 says column 2's top level "Позиции" is one cell over columns 2..3, 4,
    // 0, 4, 7 spans "Дистрибьютор" over all four distributor columns, and 5, 1, 5, 5 keeps "ФИО"
    // alone.
    QTest::newRow("orders grid")
        << QStringList{QStringLiteral("Номер заказа | 1"), QStringLiteral("Дата Заказа|2"),
                       QStringLiteral("Позиции|Количество|3"), QStringLiteral("Позиции|Сумма|4"),
                       QStringLiteral("Дистрибьютор|Код|5"), QStringLiteral("Дистрибьютор|ФИО|6"),
                       QStringLiteral("Дистрибьютор|Адрес|7"), QStringLiteral("Дистрибьютор|Телефон|8")}
        << QList<int>{0, 0, 0, 0,   1, 0, 1, 1,   2, 0, 2, 3,   3, 0, 2, 3,   2, 1, 2, 2,
                      2, 2, 2, 2,   4, 0, 4, 7,   7, 0, 4, 7,   5, 1, 5, 5,   6, 2, 6, 6};
    // Columns 0 and 1 share both "A" and "B", so level 1 spans 0..1 under a top cell over 0..2;
    // column 2's "C" stays alone, and the lowest levels are never merged.
    QTest::newRow("second level shared too")
        << QStringList{QStringLiteral("A|B|1"), QStringLiteral("A|B|2"), QStringLiteral("A|C|3")}
        << QList<int>{0, 0, 0, 2,   0, 1, 0, 1,   1, 1, 0, 1,   2, 1, 2, 2,   1, 2, 1, 1};
    // Equal middle titles under different tops stay separate: a cell only merges when the levels
    // above it match too.
    QTest::newRow("same middle under different tops")
        << QStringList{QStringLiteral("A|X|1"), QStringLiteral("B|X|2")}
        << QList<int>{0, 1, 0, 0,   1, 1, 1, 1,   0, 0, 0, 0};
    // Columns 0 and 2 both start with "A", but column 1 lies between them, so each keeps its own
    // cell.
    QTest::newRow("not adjacent")
        << QStringList{QStringLiteral("A|1"), QStringLiteral("B|2"), QStringLiteral("A|3")}
        << QList<int>{0, 0, 0, 0,   2, 0, 2, 2};
    QTest::newRow("equal lowest levels stay apart")
        << QStringList{QStringLiteral("Сумма"), QStringLiteral("Сумма")}
        << QList<int>{0, 0, 0, 0,   1, 0, 1, 1};
    // Same top title but different depth, so "A" is not merged.
    QTest::newRow("different depth")
        << QStringList{QStringLiteral("A|1"), QStringLiteral("A|B|2")}
        << QList<int>{0, 0, 0, 0,   1, 0, 1, 1};
}

void TestDataGrid::mergedTitles()
{
    QFETCH(QStringList, titles);
    QFETCH(QList<int>, spans);

    // One row is enough; the model has one column per title.
    FakeRows model(1, int(titles.size()));
    DataGrid grid;
    grid.setModel(&model);
    QList<GridColumn> columns;
    for (int c = 0; c < titles.size(); ++c)
        columns << GridColumn::make(c, titles.at(c), 60);
    grid.setColumns(columns);
    // 700 pixels for up to eight 60-pixel columns keeps every cell wide enough to hit-test.
    grid.resize(700, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const GridHeader *header = grid.titleHeader();

    // Steps by four, and i + 3 < size ignores a trailing incomplete quadruple.
    for (int i = 0; i + 3 < spans.size(); i += 4) {
        const int column = spans.at(i);
        const int level = spans.at(i + 1);
        // titleCell takes a model column and a level, hence the mapping of the grid column.
        const GridHeader::TitleCell cell = header->titleCell(grid.modelColumn(column), level);
        const QString where = QStringLiteral("column %1 level %2").arg(column).arg(level);
        QVERIFY2(cell.firstLogical == grid.modelColumn(spans.at(i + 2)), qPrintable(where));
        QVERIFY2(cell.lastLogical == grid.modelColumn(spans.at(i + 3)), qPrintable(where));
        // The point in the middle of the cell's rectangle finds the same cell.
        const auto found = header->titleCellAt(header->titleCellRect(cell).center());
        QVERIFY2(found && found->firstLogical == cell.firstLogical && found->lastLogical == cell.lastLogical
                     && found->level == cell.level,
                 qPrintable(where));
    }
}

void TestDataGrid::headerGrowsWithLevels()
{
    FakeRows model(1, 3);
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns({GridColumn::make(0, QStringLiteral("Код")), GridColumn::make(1, QStringLiteral("ФИО")),
                     GridColumn::make(2, QStringLiteral("Адрес"))});
    const GridHeader *header = grid.titleHeader();
    QCOMPARE(header->levelCount(), 1);
    // Measured before the grid is shown, from sizeHint: one level gives exactly one line height.
    const int oneLine = header->sizeHint().height();
    QCOMPARE(oneLine, header->lineHeight());

    // The deepest title has three levels, so the bar needs three lines.
    grid.setColumns({GridColumn::make(0, QStringLiteral("Товар|Код|1")),
                     GridColumn::make(1, QStringLiteral("Товар|Наименование|2")),
                     GridColumn::make(2, QStringLiteral("Сумма|3"))});
    QCOMPARE(header->levelCount(), 3);
    // Height grows as levels times line height: three levels give three lines.
    QCOMPARE(header->sizeHint().height(), 3 * oneLine);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCOMPARE(header->height(), 3 * oneLine);
    // A two-level title in a three-line bar: its lowest level in the bottom
    // line, its top level over the two lines above.
    const GridHeader::TitleCell top = header->titleCell(2, 0);
    QCOMPARE(top.firstRow, 0);
    QCOMPARE(top.lastRow, 1);
    // Its lowest level "3" sits alone in the bottom line, row 2.
    QCOMPARE(header->titleCell(2, 1).firstRow, 2);
}

// Widths are spread in the proportion of the designed widths; with a viewport twice the design
// total, each column would get twice its designed width.
void TestDataGrid::columnsFillViewport()
{
    FakeRows model(3);
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns({GridColumn::make(0, QStringLiteral("А"), 100), GridColumn::make(1, QStringLiteral("Б"), 200),
                     GridColumn::make(2, QStringLiteral("В"))});   // default width
    grid.resize(700, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    for (int width : {700, 450, 1000}) {
        grid.resize(width, 300);
        // Lets the resize and the relayout it triggers finish before measuring.
        QCoreApplication::processEvents();
        // The viewport width leaves out the frame, any scroll bar and the row indicator, and it is
        // what the columns have to fill.
        const int available = grid.viewport()->width();
        QCOMPARE(sumOfWidths(grid), available);
        const double total = 100 + 200 + DataGrid::DefaultColumnWidth;
        // One pixel of tolerance allows for rounding each share to whole pixels.
        QVERIFY(qAbs(grid.columnWidth(0) - 100 * available / total) <= 1.0);
        QVERIFY(qAbs(grid.columnWidth(1) - 200 * available / total) <= 1.0);
        QVERIFY(qAbs(grid.columnWidth(2) - DataGrid::DefaultColumnWidth * available / total) <= 1.0);
    }

    // A row indicator takes width from the viewport; the columns follow.
    grid.setRowIndicatorShown(true);
    QCoreApplication::processEvents();
    QCOMPARE(sumOfWidths(grid), grid.viewport()->width());
}

void TestDataGrid::userResizeKeepsFilling()
{
    FakeRows model(3);
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns({GridColumn::make(0, QStringLiteral("А"), 100), GridColumn::make(1, QStringLiteral("Б"), 200),
                     GridColumn::make(2, QStringLiteral("В"), 100)});
    grid.resize(600, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int available = grid.viewport()->width();

    // Drag the right edge of the first column 40 pixels to the left.
    GridHeader *header = grid.titleHeader();
    // The last pixel of the first section, where the header's resize grip sits; the drag starts at
    // half the header height.
    const int edge = header->sectionViewportPosition(0) + header->sectionSize(0) - 1;
    const int before = grid.columnWidth(0);
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge - 40, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge - 40, y));
    // The dragged column takes the full 40 pixels it was dragged.
    QCOMPARE(grid.columnWidth(0), before - 40);
    // The total still equals the viewport, so the freed 40 pixels went to the other columns.
    QCOMPARE(sumOfWidths(grid), available);
    // The columns to the right share the freed width in their old proportion 2 : 1.
    QVERIFY(qAbs(grid.columnWidth(1) - 2 * grid.columnWidth(2)) <= 2);

    // The new widths are the design from now on: a wider grid keeps their proportions.
    const int first = grid.columnWidth(0);
    const int second = grid.columnWidth(1);
    grid.resize(900, 300);
    QCoreApplication::processEvents();
    QCOMPARE(sumOfWidths(grid), grid.viewport()->width());
    // available is the viewport width before the drag, which the widths still added up to after
    // it, so it is the right base; each width should grow by the new viewport width over the old.
    const double scale = double(grid.viewport()->width()) / available;
    QVERIFY(qAbs(grid.columnWidth(0) - first * scale) <= 1.5);
    QVERIFY(qAbs(grid.columnWidth(1) - second * scale) <= 1.5);
}

void TestDataGrid::columnsFollowDefinitions()
{
    FakeRows model(2, 5);
    DataGrid grid;
    grid.setModel(&model);
    // Model columns 0, 1, 2, 4, 3 in this order; none shown twice; column 4 then 3.
    grid.setColumns({GridColumn::make(0, QStringLiteral("Код")), GridColumn::make(1, QStringLiteral("ФИО")),
                     GridColumn::make(4, QStringLiteral("Телефон")), GridColumn::make(3, QStringLiteral("Дата"))});
    // Four definitions give four grid columns, whatever the model's five columns.
    QCOMPARE(grid.gridColumnCount(), 4);
    // Model column 2 has no definition, so it is hidden and gridColumnOf gives -1 for it.
    QVERIFY(grid.isColumnHidden(2));
    // Model column 4 shows in position 2 because its definition comes third.
    QCOMPARE(grid.horizontalHeader()->visualIndex(4), 2);
    QCOMPARE(grid.horizontalHeader()->visualIndex(3), 3);
    QCOMPARE(grid.gridColumnOf(4), 2);
    QCOMPARE(grid.gridColumnOf(2), -1);
    // A model reset rebuilds the header sections; the definitions are applied again.
    model.reload(3, 0);
    QVERIFY(grid.isColumnHidden(2));
    QCOMPARE(grid.horizontalHeader()->visualIndex(4), 2);
    // After the reset the header still holds column 4's single-level title.
    QCOMPARE(grid.titleHeader()->titleLevels(4), QStringList{QStringLiteral("Телефон")});
}

void TestDataGrid::columnsBeforeModel()
{
    // A window may define its columns before it hands the grid a model.
    FakeRows model(2, 3);
    DataGrid grid;
    // Defined before any model exists: grid column 0 shows model column 2 and grid column 1 shows
    // model column 0.
    grid.setColumns({GridColumn::make(2, QStringLiteral("Цена")), GridColumn::make(0, QStringLiteral("Код"))});
    // Grid column 1 is model column 0, which is why the header check below reads index 0.
    grid.setSortMarker(1, SortMarker::Down);
    grid.setModel(&model);
    // Model column 1 has no definition and is hidden once the model arrives.
    QVERIFY(grid.isColumnHidden(1));
    QCOMPARE(grid.horizontalHeader()->visualIndex(2), 0);
    QCOMPARE(grid.horizontalHeader()->visualIndex(0), 1);
    QCOMPARE(grid.titleHeader()->sortMarker(0), SortMarker::Down);
}

void TestDataGrid::editingFollowsSwitchAndReadOnlyColumns()
{
    // A plain item model, not a CurrentRowModel, is also accepted by the grid.
    QStandardItemModel model(2, 2);
    model.setData(model.index(0, 0), QStringLiteral("Утюг"));
    model.setData(model.index(0, 1), QStringLiteral("150"));
    DataGrid grid;
    grid.setModel(&model);
    GridColumn fixed = GridColumn::make(1, QStringLiteral("Цена"));
    fixed.readOnly = true;
    grid.setColumns({GridColumn::make(0, QStringLiteral("Наименование")), fixed});
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Looks for the line edit the view opens as an editor inside its viewport, checking that it is
    // visible as well as present.
    const auto editorOpen = [&] {
        const QLineEdit *editor = grid.viewport()->findChild<QLineEdit *>();
        return editor && editor->isVisible();
    };

    // Before setEditable the grid opens no editor, even on an ordinary column.
    doubleClick(grid.viewport(), grid.visualRect(model.index(0, 0)).center());
    QVERIFY(!editorOpen());   // read-only by default

    grid.setEditable(true);
    // The read-only column is tried first, while no editor is open yet, so an editor left over
    // from column 0 cannot be mistaken for this one.
    doubleClick(grid.viewport(), grid.visualRect(model.index(0, 1)).center());
    QVERIFY(!editorOpen());   // a read-only column
    doubleClick(grid.viewport(), grid.visualRect(model.index(0, 0)).center());
    QVERIFY(editorOpen());
}

void TestDataGrid::cellToolTipOnlyWhenCut()
{
    // Column 0 is 60 pixels, too narrow for the long text; column 1 is 540 pixels, wide enough for
    // it.
    QStandardItemModel model(3, 2);
    const QString longText = QStringLiteral("Очень длинное наименование товара, которое не помещается");
    model.setData(model.index(0, 0), longText);
    model.setData(model.index(1, 0), QStringLiteral("7"));
    model.setData(model.index(0, 1), longText);
    // Line breaks in a cell value; the check below expects them shown on one line.
    model.setData(model.index(1, 1), QStringLiteral("ул. Ленина, 1\r\nкв. 5\r\n"));
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns({GridColumn::make(0, QStringLiteral("Узкая"), 60), GridColumn::make(1, QStringLiteral("Широкая"), 540)});
    grid.resize(620, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Guards the expectations below: the wide column has to hold the long text with at least 20
    // pixels to spare, or the empty tool tips would prove nothing.
    QVERIFY(grid.columnWidth(1) > grid.fontMetrics().horizontalAdvance(longText) + 20);

    // A cut cell gets its whole text as the tool tip; a cell that fits gets an empty string.
    QCOMPARE(grid.cellToolTip(model.index(0, 0)), longText);
    QCOMPARE(grid.cellToolTip(model.index(1, 0)), QString());
    QCOMPARE(grid.cellToolTip(model.index(0, 1)), QString());
    // An address with line breaks shows on one line and fits.
    QCOMPARE(grid.cellToolTip(model.index(1, 1)), QString());

    // The viewport's tool-tip event shows exactly that.
    QHelpEvent cut(QEvent::ToolTip, grid.visualRect(model.index(0, 0)).center(),
                   grid.viewport()->mapToGlobal(grid.visualRect(model.index(0, 0)).center()));
    // sendEvent delivers at once, but the tip may appear later, hence QTRY_VERIFY.
    QCoreApplication::sendEvent(grid.viewport(), &cut);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longText);
    QHelpEvent fits(QEvent::ToolTip, grid.visualRect(model.index(1, 0)).center(),
                    grid.viewport()->mapToGlobal(grid.visualRect(model.index(1, 0)).center()));
    QCoreApplication::sendEvent(grid.viewport(), &fits);
    // Help on a cell that fits hides the tip shown a moment before.
    QTRY_VERIFY(!QToolTip::isVisible());
}

// width is the grid width; amount and quantity are the figures given to row 2; nameCut says
// whether the name is expected to end with an ellipsis.
void TestDataGrid::figuresShowWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("nameCut");
    QTest::newRow("designed width, short figures") << 400 << "530,00 ₽" << "4" << true;
    // 2147483647 is the largest 32-bit signed integer.
    QTest::newRow("designed width, largest total") << 400 << "999 999 999,99 ₽" << "2147483647" << true;
    // A ten-digit quantity beyond 32-bit range in a 260-pixel grid: the name is squeezed, the
    // figures still show whole.
    QTest::newRow("narrow") << 260 << "999 999 999,99 ₽" << "9000000000" << true;
    // A negative amount and one past the 32-bit maximum; at 1000 pixels the name fits uncut.
    QTest::newRow("wide") << 1000 << "-999 999 999,99 ₽" << "2147483648" << false;
}

void TestDataGrid::figuresShowWhole()
{
    QFETCH(int, width);
    QFETCH(QString, amount);
    QFETCH(QString, quantity);
    QFETCH(bool, nameCut);
    FigureRows model(5);
    // Only row 2 gets the wide figures; the others keep the short defaults.
    model.wideFigures[2] = {{1, amount}, {2, quantity}};
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns(goodsColumns());
    grid.resize(width, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    QString why;
    // Retried until widths settle after layout; test::figuresWhole fills why with the reason when
    // it fails.
    QTRY_VERIFY2(test::figuresWhole(grid, &why), qPrintable(why));
    QCOMPARE(sumOfWidths(grid), grid.viewport()->width());
    // The width comes from the name, which is cut with an ellipsis where
    // the grid is too narrow for it.
    QVERIFY(!grid.isFigureColumn(0));
    const QModelIndex name = model.index(0, 0);
    // Cutting is marked with a trailing ellipsis, U+2026.
    QCOMPARE(grid.cellText(name).endsWith(QChar(0x2026)), nameCut);
    // The full name appears as a tool tip only when it is cut.
    QCOMPARE(grid.cellToolTip(name), nameCut ? name.data().toString() : QString());
}

void TestDataGrid::figureThatCannotFitShowsHashes()
{
    FigureRows model(3);
    const QString total = QStringLiteral("999 999 999 999 999,99 ₽");
    model.wideFigures[1] = {{1, total}};
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns(goodsColumns());
    // 120 pixels is too little for the 23-character total next to the other columns.
    grid.resize(120, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();

    const QModelIndex cell = model.index(1, 1);
    QVERIFY(grid.columnWidth(1) < grid.fontMetrics().horizontalAdvance(total));
    // A figure that cannot be shown whole is drawn as "###" instead of cut digits, and its tool
    // tip holds the full text.
    QCOMPARE(grid.cellText(cell), QStringLiteral("###"));
    QCOMPARE(grid.cellToolTip(cell), total);
    QHelpEvent help(QEvent::ToolTip, grid.visualRect(cell).center(),
                    grid.viewport()->mapToGlobal(grid.visualRect(cell).center()));
    QCoreApplication::sendEvent(grid.viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), total);
    // Hides the tip so it does not carry over into the rest of the test.
    QToolTip::hideText();

    // Given room, the same figure shows whole.
    grid.resize(700, 200);
    QString why;
    // At 700 pixels the same total fits, and the cell shows it unchanged.
    QTRY_VERIFY2(test::figuresWhole(grid, &why), qPrintable(why));
    QCOMPARE(grid.cellText(cell), total);
}

void TestDataGrid::figuresMeasuredInViewOnly()
{
    // A list that reads its rows as they are shown: the widths come from the
    // rows in view, and a wider figure further down widens its column when
    // it comes into view.
    FigureRows model(3000);
    const QString total = QStringLiteral("999 999 999,99 ₽");
    // Only row 2500 of 3000 holds the wide amount, far below the first screen.
    model.wideFigures[2500] = {{1, total}};
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns(goodsColumns());
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    // Fewer than 100 rows read proves the grid did not scan all 3000 to size its columns.
    QVERIFY2(model.furthestRow < 100, qPrintable(QString::number(model.furthestRow)));
    const int before = grid.columnWidth(1);
    QVERIFY(before < grid.fontMetrics().horizontalAdvance(total));

    // Bringing row 2500 into view is what is expected to widen column 1.
    grid.scrollTo(model.index(2500, 1));
    QString why;
    QTRY_VERIFY2(test::figuresWhole(grid, &why), qPrintable(why));
    QCOMPARE(grid.cellText(model.index(2500, 1)), total);
    // Still fewer than 2600 rows read: only rows near the view are measured.
    QVERIFY(model.furthestRow < 2600);
    const int widened = grid.columnWidth(1);
    QVERIFY(widened > before);
    // Even after widening, the columns still add up to the viewport width.
    QCOMPARE(sumOfWidths(grid), grid.viewport()->width());

    // Back at the top the column keeps its width: no jumping while scrolling.
    grid.scrollToTop();
    QCoreApplication::processEvents();
    // Widths only grow with what was seen; the column does not shrink back when the wide row
    // leaves the view.
    QCOMPARE(grid.columnWidth(1), widened);
}

void TestDataGrid::userCannotNarrowAFigureColumn()
{
    FigureRows model(3);
    model.wideFigures[0] = {{1, QStringLiteral("999 999 999,99 ₽")}};
    DataGrid grid;
    grid.setModel(&model);
    grid.setColumns(goodsColumns());
    grid.resize(600, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QString why;
    QTRY_VERIFY2(test::figuresWhole(grid, &why), qPrintable(why));

    // Drag the amount's right edge far to the left.
    GridHeader *header = grid.titleHeader();
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    // In the lowest title line, the line that belongs to the amount column alone.
    const int y = header->height() - header->lineHeight() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge - 80, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(edge - 80, y));
    // After dragging 80 pixels to the left, every figure is still whole, so the drag was refused
    // or held at the figure's width.
    QVERIFY2(test::figuresWhole(grid, &why), qPrintable(why));
    QCOMPARE(sumOfWidths(grid), grid.viewport()->width());
}

void TestDataGrid::titleToolTipOnlyWhenCut()
{
    FakeRows model(1, 2);
    DataGrid grid;
    grid.setModel(&model);
    const QString longTitle = QStringLiteral("Наименование товара полностью");
    // The same long title in a 40-pixel and a 560-pixel column.
    grid.setColumns({GridColumn::make(0, longTitle, 40), GridColumn::make(1, longTitle, 560)});
    grid.resize(620, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // titleToolTip takes a header viewport point; the cut title gets itself as its tip and the
    // uncut one an empty string.
    QCOMPARE(grid.titleToolTip(leafPoint(grid, 0)), longTitle);
    QCOMPARE(grid.titleToolTip(leafPoint(grid, 1)), QString());
}

void TestDataGrid::clickMovesModelRow()
{
    FakeRows model(5);
    DataGrid grid;
    // No setColumns: the grid shows the model's columns as they are.
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The grid starts on the model's current row, 0.
    QCOMPARE(grid.currentIndex().row(), 0);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.visualRect(model.index(2, 1)).center());
    // The click is passed on as setCurrentRow(2), and the model accepts it.
    QCOMPARE(model.currentRow(), 2);
    // Keyboard navigation moves the model row as well.
    QTest::keyClick(&grid, Qt::Key_Down);
    QCOMPARE(model.currentRow(), 3);
    // Exactly one row is selected, and it is the current one.
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(grid.selectionModel()->selectedRows().first().row(), 3);
}

void TestDataGrid::modelMovesGrid()
{
    // 200 rows in a 200-pixel grid, so row 150 starts out of view.
    FakeRows model(200);
    DataGrid grid;
    grid.setModel(&model);
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int callsBefore = model.setCalls;

    // The model moves by itself, without the grid asking.
    model.moveTo(150);
    QCOMPARE(grid.currentIndex().row(), 150);
    QVERIFY(grid.selectionModel()->isRowSelected(150, {}));
    QCOMPARE(grid.selectionModel()->selectedRows().size(), 1);
    // The grid scrolled so that row 150 is at least partly visible.
    QVERIFY(grid.viewport()->rect().intersects(grid.visualRect(model.index(150, 0))));
    // Following the model does not call back into it.
    QCOMPARE(model.setCalls, callsBefore);
}

void TestDataGrid::resetKeepsModelRow()
{
    FakeRows model(5);
    DataGrid grid;
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    const int callsBefore = model.setCalls;

    // After a reset with 8 rows and current row 6, the grid selects row 6 on its own.
    model.reload(8, 6);
    QCOMPARE(grid.currentIndex().row(), 6);
    QVERIFY(grid.selectionModel()->isRowSelected(6, {}));
    // An empty set with no current row leaves no valid index and no selection.
    model.reload(0, -1);
    QVERIFY(!grid.currentIndex().isValid());
    QVERIFY(grid.selectionModel()->selectedRows().isEmpty());
    model.reload(3, 0);
    QCOMPARE(grid.currentIndex().row(), 0);
    // None of the resets made the grid call setCurrentRow.
    QCOMPARE(model.setCalls, callsBefore);
}

void TestDataGrid::refusedMoveReturnsToModelRow()
{
    FakeRows model(5);
    DataGrid grid;
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // From here on the model records move requests but refuses them.
    model.refuse = true;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.visualRect(model.index(3, 0)).center());
    // The refused request leaves the model on row 0.
    QCOMPARE(model.currentRow(), 0);
    // The grid may return to row 0 after the click, so this is retried until it does.
    QTRY_COMPARE(grid.currentIndex().row(), 0);
    QVERIFY(grid.selectionModel()->isRowSelected(0, {}));
}

void TestDataGrid::doubleClickOnRowsOnly()
{
    FakeRows model(2);
    DataGrid grid;
    grid.setModel(&model);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QSignalSpy spy(&grid, &DataGrid::dblClick);
    // A double click on row 1 emits dblClick once and also moves the model to row 1.
    doubleClick(grid.viewport(), grid.visualRect(model.index(1, 2)).center());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(model.currentRow(), 1);
    // Below the last row there is no row to act on.
    doubleClick(grid.viewport(), QPoint(10, grid.viewport()->height() - 5));
    QCOMPARE(spy.size(), 1);
}

void TestDataGrid::rowIndicatorFollowsCurrentRow()
{
    FakeRows model(4);
    DataGrid grid;
    grid.setModel(&model);
    // The row indicator is off by default.
    QVERIFY(!grid.isRowIndicatorShown());
    grid.setRowIndicatorShown(true);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.rowIndicator()->isVisible());
    // The indicator is a narrow strip, under 20 pixels wide.
    QVERIFY(grid.rowIndicator()->width() < 20);
    // The indicator follows a move made by the model as well as the keyboard move below.
    model.moveTo(2);
    QCOMPARE(grid.rowIndicator()->currentRow(), 2);
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(grid.rowIndicator()->currentRow(), 1);
}

TARVO_TEST_WIDGETS_MAIN(TestDataGrid)
#include "tst_ui_datagrid.moc"
