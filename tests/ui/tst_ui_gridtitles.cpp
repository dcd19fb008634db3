// The grid's titles as a screen reader reads them and as wide as a column
// without a design width must be to show them whole.
#include "tests/common/TestMain.h"
#include "ui/DataGrid.h"
#include "ui/GridHeader.h"

#include <QAccessible>
#include <QStandardItemModel>
#include <QScopeGuard>
#include <QTest>

using namespace tarvo::ui;

namespace {

// A model of `columns` columns whose own headers are field names.
std::unique_ptr<QStandardItemModel> fieldModel(int rows, int columns)
{
    auto model = std::make_unique<QStandardItemModel>(rows, columns);
    for (int c = 0; c < columns; ++c) {
        model->setHeaderData(c, Qt::Horizontal, QStringLiteral("FIELD_%1").arg(c));
        for (int r = 0; r < rows; ++r)
            model->setItem(r, c, new QStandardItem(QStringLiteral("%1.%2").arg(r).arg(c)));
    }
    return model;
}

// The point in the middle of a column's lowest title line.
QPoint leafPoint(const DataGrid &grid, int column)
{
    GridHeader *header = grid.titleHeader();
    const int logical = grid.modelColumn(column);
    return {header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
            header->height() - header->lineHeight() / 2};
}

} // namespace

class TestGridTitles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spokenTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("one level") << "Код товара" << "Код товара";
        QTest::newRow("running number after blanks") << "Номер заказа | 1" << "Номер заказа";
        QTest::newRow("three levels") << "Позиции|Сумма|4" << "Позиции, Сумма";
        QTest::newRow("last level is words") << "Товар|Цена" << "Товар, Цена";
        QTest::newRow("a number alone stays") << "7" << "7";
    }
    void spokenTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, spoken);
        QCOMPARE(GridHeader::spokenTitle(title), spoken);
    }

    // Through Qt's accessibility interface, as AT-SPI hands it to a screen
    // reader: the column descriptions and the header cells of the table.
    void accessibleHeadersAreTheShownTitles()
    {
        auto model = fieldModel(2, 3);
        DataGrid grid;
        grid.setModel(model.get());
        grid.setColumns({GridColumn::make(2, QStringLiteral("Дистрибьютор|ФИО|6"), 100),
                         GridColumn::make(0, QStringLiteral("Номер заказа | 1"), 60),
                         GridColumn::make(1, QStringLiteral("Позиции|Сумма|4"), 60)});
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&grid);
        QVERIFY(iface && iface->tableInterface());
        QAccessibleTableInterface *table = iface->tableInterface();
        const QStringList expected{"Номер заказа", "Позиции, Сумма", "Дистрибьютор, ФИО"};   // by model column
        QStringList descriptions;
        QStringList headerCells;
        for (int c = 0; c < table->columnCount(); ++c) {
            descriptions << table->columnDescription(c);
            QAccessibleInterface *cell = table->cellAt(0, c);
            QVERIFY(cell && cell->tableCellInterface());
            // The toolkit hands the header cells over unregistered: the caller
            // (as a screen reader's bridge does) registers and deletes them.
            const auto headers = cell->tableCellInterface()->columnHeaderCells();
            const auto release = qScopeGuard([&headers] {
                for (QAccessibleInterface *h : headers)
                    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(h));
            });
            QCOMPARE(headers.size(), 1);
            headerCells << headers.first()->text(QAccessible::Name);
        }
        QCOMPARE(descriptions, expected);
        QCOMPARE(headerCells, expected);
    }

    // A column without a design width is as wide as its own title cells
    // need, marker included; an upper level it shares with its neighbours
    // does not widen it, and a design width stays as designed.
    void columnWithoutDesignWidthFitsItsTitle()
    {
        auto model = fieldModel(1, 4);
        DataGrid grid;
        grid.setModel(model.get());
        const QString longTitle = QStringLiteral("День рождения дистрибьютора");
        GridColumn longColumn = GridColumn::make(0, longTitle, 0);
        longColumn.titleButton = true;
        grid.setColumns({longColumn,
                         GridColumn::make(1, QStringLiteral("Дистрибьютор фирмы-производителя|Код|5"), 0),
                         GridColumn::make(2, QStringLiteral("Дистрибьютор фирмы-производителя|ФИО|6"), 0),
                         GridColumn::make(3, longTitle, 30)});
        QVERIFY(grid.designWidth(0) > grid.defaultColumnWidth());
        QCOMPARE(grid.designWidth(1), grid.defaultColumnWidth());
        QCOMPARE(grid.designWidth(2), grid.defaultColumnWidth());
        QCOMPARE(grid.designWidth(3), 30);

        // Shown at exactly the design widths: the long title shows whole,
        // also with the sort marker beside it.
        int total = 0;
        for (int c = 0; c < 4; ++c)
            total += grid.designWidth(c);
        grid.resize(total + 2 * grid.frameWidth(), 200);
        grid.setSortMarker(0, SortMarker::Down);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.titleToolTip(leafPoint(grid, 0)), QString());
        QCOMPARE(grid.titleToolTip(leafPoint(grid, 3)), longTitle);
    }
};

TARVO_TEST_WIDGETS_MAIN(TestGridTitles)
#include "tst_ui_gridtitles.moc"
