// The orders window: its data sets, grids, panels and their connections.
// The handlers are in OrderHandlers.cpp.

#include "orders/OrderUnit.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/StoredProc.h"
#include "orders/OrderKeys.h"
#include "orders/OrderTotals.h"
#include "orders/OrdersFields.h"
#include "orders/OrdersSql.h"
#include "ui/DataGrid.h"
#include "ui/DbNavigator.h"
#include "ui/FlatButton.h"
#include "ui/FormParts.h"
#include "ui/Guard.h"
#include "ui/ListSortRule.h"
#include "ui/StoreFollower.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

namespace tarvo {

using namespace fields::orders;

namespace {

// The print button's width in pixels, passed to panelButton below; the other panel buttons are
// made without a width.
constexpr int PrintWidth = 247;
// The splitter bar's thickness, also subtracted when the orders part is given its starting height.
constexpr int SplitterWidth = 10;
// The lines grid's starting height; the orders part gets what is left of the form after it, the
// bar and the bottom panel.
constexpr int LinesHeight = 210;
// Columns without a design width take their field's display width (ten
// characters for an integer) or their title's, when it needs more.
constexpr int IntegerChars = 10;


// Wraps GridColumn::make to also set where the title sits, left and vertically centred unless a
// caller asks otherwise; a width of 0 leaves the column to the grid's default width.
ui::GridColumn column(int field, const QString &title, int width, Qt::Alignment alignment,
                      Qt::Alignment titleAlignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    ui::GridColumn c = ui::GridColumn::make(field, title, width, alignment);
    c.titleAlignment = titleAlignment;
    return c;
}

} // namespace

// The data sets are built first, since the grids' models and the lines' lookups are made over
// them; the grids and panels must exist before the layout below places ehgOrders, paOrderButtons,
// ehgOrder_Line and paBottom.
TfmOrders::TfmOrders(QWidget *parent)
    : ui::Form(QStringLiteral("fmOrders"), QStringLiteral("Заказы"), 961, 727, parent)
{
    ui::connectGuarded(this, &ui::Form::showing, this, &TfmOrders::FormShow);
    ui::connectGuarded(this, &ui::Form::closing, this, &TfmOrders::FormClose);
    buildDataSets();
    buildOrdersGrid();
    buildLinesGrid();
    buildPanels();
    // The follower calls renewFromStore on this window; it is made once the data sets and widgets
    // are built.
    m_follower = new ui::StoreFollower(this, [this] { renewFromStore(); });

    // The orders grid takes all spare height of the upper part (stretch 1), with its button panel
    // below it at its own height.
    auto *upper = new QWidget(this);
    upper->setObjectName(QStringLiteral("paOrders"));
    auto *upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    upperLayout->addWidget(ehgOrders, 1);
    upperLayout->addWidget(paOrderButtons);

    // Each side of the bar keeps at least one pixel.
    dfsSplitter1 = new QSplitter(Qt::Vertical, this);
    dfsSplitter1->setObjectName(QStringLiteral("dfsSplitter1"));
    dfsSplitter1->setHandleWidth(SplitterWidth);
    dfsSplitter1->setChildrenCollapsible(false);
    dfsSplitter1->addWidget(upper);
    dfsSplitter1->addWidget(ehgOrder_Line);
    upper->setMinimumHeight(1);
    ehgOrder_Line->setMinimumHeight(1);
    // Only the orders part grows or shrinks with the window; the lines grid keeps its height until
    // the bar is dragged.
    dfsSplitter1->setStretchFactor(0, 1);
    dfsSplitter1->setStretchFactor(1, 0);
    // If height() is the 727 given to ui::Form, the orders part starts at 727 - 210 - 10 -
    // ui::CommandPanelHeight pixels and the lines at 210.
    dfsSplitter1->setSizes({height() - LinesHeight - SplitterWidth - ui::CommandPanelHeight, LinesHeight});

    // The splitter takes every spare pixel; the bottom panel sits below it at its own height.
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(dfsSplitter1, 1);
    main->addWidget(paBottom);
}

TfmOrders::~TfmOrders() = default;

// aqGoods comes first because the lines' lookup fields name it; aqOrders comes before aqOrderLine,
// which takes it as its master.
void TfmOrders::buildDataSets()
{
    aqGoods = new DataSet(QStringLiteral("aqGoods"), this);
    aqGoods->setSql({QString::fromLatin1(sql::OrderGoodsSelect), QString::fromLatin1(sql::OrderGoodsOrder)});
    aqGoods->setFieldDefs({FieldDef::data(Price, FieldType::Currency), FieldDef::data(NsP, FieldType::Boolean)});
    // IdGood is the key the lines' lookups match against.
    aqGoods->setKeyField(IdGood);
    // Read from the goods alone: another program's order or line leaves it
    // as read.
    aqGoods->setTables({QStringLiteral("GOOD")});

    aqOrders = new DataSet(QStringLiteral("aqOrders"), this);
    FieldDef idOrder = FieldDef::data(IdOrder, FieldType::Integer);
    idOrder.readOnly = true;
    FieldDef idDistributor = FieldDef::data(IdDistributor, FieldType::Integer);
    idDistributor.readOnly = true;
    // Qty and Summ are calculated, not read: aqOrdersCalcFields fills them for each row, from the
    // totals readPage fetched for that row's page.
    aqOrders->setFieldDefs({FieldDef::data(Date, FieldType::DateTime, QStringLiteral("dd.mm.yyyy")),
                            FieldDef::data(Lock, FieldType::DateTime), idOrder, idDistributor,
                            FieldDef::calculated(Qty, FieldType::Integer),
                            FieldDef::calculated(Summ, FieldType::Currency, QStringLiteral("currency"))});
    aqOrders->setKeyField(IdOrder);
    // The list's keys come from OrderKeys, which sorts through the store's indexes instead of
    // sorting the joined list.
    aqOrders->setKeyedPages(std::make_shared<const OrderKeys>());
    m_totals = new OrderTotals(this);
    // The totals of a page of orders in one read, before its rows are calculated.
    aqOrders->setPageHandler([this](const QList<qint64> &keys) { m_totals->readPage(keys); });
    // A one-field data set read by OrderRateSelect, its NsP field taken as a currency amount.
    aqRate = new DataSet(QStringLiteral("aqRate"), this);
    aqRate->setSql({QString::fromLatin1(sql::OrderRateSelect)});
    aqRate->setFieldDefs({FieldDef::data(NsP, FieldType::Currency)});
    aqOrders->setCalcFieldsHandler([this](RecordList &ds) { aqOrdersCalcFields(ds); });
    ui::connectGuarded(aqOrders, &DataSet::afterScroll, this, &TfmOrders::aqOrdersAfterScroll);

    aqOrderLine = new DataSet(QStringLiteral("aqOrderLine"), this);
    aqOrderLine->setSql({QString::fromLatin1(sql::OrderLineSelect), QString::fromLatin1(sql::OrderLineWhere),
                         QString::fromLatin1(sql::OrderLineOrder)});
    // The lines follow aqOrders as their master, so they change as the current order changes.
    aqOrderLine->setMaster(aqOrders);
    // Posts and deletes of lines go to ORDER_LINE, each row picked by IdOrderLine.
    aqOrderLine->setUpdateTable(QStringLiteral("ORDER_LINE"), IdOrderLine);
    FieldDef idLine = FieldDef::data(IdOrderLine, FieldType::Integer);
    idLine.readOnly = true;
    FieldDef rate = FieldDef::data(NspVal, FieldType::Currency);
    rate.readOnly = true;
    // The good's name, price and taxed flag are looked up in aqGoods by the line's IdGood; the
    // taxed flag is aqGoods' NsP field.
    FieldDef goodName = FieldDef::lookup(GoodName, FieldType::Text, IdGood, aqGoods, IdGood, GoodName);
    goodName.size = 50;
    // The good's exact price (a currency field): the amounts are those the
    // order's total, the receipt and the tax return count.
    FieldDef price = FieldDef::lookup(Price, FieldType::Currency, IdGood, aqGoods, IdGood, Price);
    price.displayFormat = QStringLiteral("currency");
    price.readOnly = true;
    FieldDef taxed = FieldDef::lookup(NspTaxed, FieldType::Boolean, IdGood, aqGoods, IdGood, NsP);
    taxed.readOnly = true;
    // Named as the lines' titles name them, for the message of a refused post.
    FieldDef good = FieldDef::data(IdGood, FieldType::Integer);
    good.label = QStringLiteral("Товар");
    FieldDef quantity = FieldDef::data(Quantity, FieldType::Integer);
    quantity.label = QStringLiteral("Количество");
    // IdOrder is kept as a data field so each line carries its order's number.
    aqOrderLine->setFieldDefs({idLine, FieldDef::data(IdOrder, FieldType::Integer), good, quantity, rate,
                               goodName, price,
                               taxed,
                               FieldDef::calculated(Summa, FieldType::Currency, QStringLiteral("currency")),
                               FieldDef::calculated(NspSum, FieldType::Currency, QStringLiteral("currency"))});
    // Summa and NspSum are filled per row by aqOrderLineCalcFields; a failed edit goes to
    // aqOrderLineEditError instead of being raised.
    aqOrderLine->setCalcFieldsHandler([this](RecordList &ds) { aqOrderLineCalcFields(ds); });
    aqOrderLine->setEditErrorHandler([this](DataSet &ds, const DataError &e) { aqOrderLineEditError(ds, e); });
    // Runs the handlers after each post and each delete of a line.
    ui::connectGuarded(aqOrderLine, &DataSet::afterPost, this, &TfmOrders::aqOrderLineAfterPost);
    ui::connectGuarded(aqOrderLine, &DataSet::afterDelete, this, &TfmOrders::aqOrderLineAfterDelete);

    // Three stored procedures change the orders themselves: adding takes a date and a distributor,
    // changing takes those and the order's number, deleting takes only the number.
    aspAddOrder = new StoredProc(QStringLiteral("aspAddOrder"), QString::fromLatin1(sql::OrderInsertProc),
                                 {{QStringLiteral("[P_DATE]"), FieldType::DateTime},
                                  {QStringLiteral("[P_ID_DISTRIBUTOR]"), FieldType::Integer}},
                                 this);
    aspChangeOrder = new StoredProc(QStringLiteral("aspChangeOrder"), QString::fromLatin1(sql::OrderUpdateProc),
                                    {{QStringLiteral("P_DATE"), FieldType::DateTime},
                                     {QStringLiteral("P_ID_DISTRIBUTOR"), FieldType::Integer},
                                     {QStringLiteral("P_ID_ORDER"), FieldType::Integer}},
                                    this);
    aspDeleteOrder = new StoredProc(QStringLiteral("aspDeleteOrder"), QString::fromLatin1(sql::OrderDeleteProc),
                                    {{QStringLiteral("[P_ID_ORDER]"), FieldType::Integer}}, this);
}

void TfmOrders::buildOrdersGrid()
{
    // The model's fields are in the grid's column order: column 2 is Qty and column 3 is Summ, the
    // calculated totals.
    dsOrders = new DataSetModel(aqOrders, this);
    dsOrders->setObjectName(QStringLiteral("dsOrders"));
    const QStringList fields = {IdOrder, Date, Qty, Summ, IdDistributor, Fio, Address, Phone};
    dsOrders->setFields(fields);
    // Each cell's text comes from ordersCellText rather than straight from the field.
    dsOrders->setCellText([this](int row, int column) { return ordersCellText(row, column); });

    ehgOrders = new ui::DataGrid(this);
    ehgOrders->setObjectName(QStringLiteral("ehgOrders"));
    ehgOrders->setModel(dsOrders);
    // Ten digits' width plus four pixels: with a 7-pixel digit, 74 pixels for each column given
    // width 0 (number, quantity and distributor's code).
    const int integerWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * IntegerChars + 4;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    QList<ui::GridColumn> columns = {
        column(0, QStringLiteral("Номер заказа | 1"), 0, Qt::AlignCenter, Qt::AlignCenter),
        column(1, QStringLiteral("Дата Заказа|2"), 77, left),
        column(2, QStringLiteral("Позиции|Количество|3"), 0, Qt::AlignCenter),
        column(3, QStringLiteral("Позиции|Сумма|4"), 69, Qt::AlignCenter),
        column(4, QStringLiteral("Дистрибьютор|Код|5"), 0, Qt::AlignCenter),
        column(5, QStringLiteral("Дистрибьютор|ФИО|6"), 206, left),
        column(6, QStringLiteral("Дистрибьютор|Адрес|7"), 288, left),
        column(7, QStringLiteral("Дистрибьютор|Телефон|8"), 97, Qt::AlignCenter),
    };
    // The calculated totals do not sort.
    for (int c : {0, 1, 4, 5, 6, 7})
        columns[c].titleButton = true;
    // The orders are never edited in the grid; the panel's buttons change them.
    for (ui::GridColumn &c : columns)
        c.readOnly = true;
    // The columns without a width are integers: their field's width, or
    // their title's when it needs more.
    ehgOrders->setDefaultColumnWidth(integerWidth);
    ehgOrders->setColumns(columns);
    ehgOrders->setEditable(false);
    ehgOrders->setRowIndicatorShown(true);
    ehgOrders->setAutoSortMarking(true);

    // OrderKeys reads through indexes only while the list's first SQL line is exactly
    // sql::OrderListSelect, the text handed to the sort rule here with the grid's field list.
    m_sort = std::make_unique<ui::ListSortRule>(ui::ListSortRule::Variant::Orders, aqOrders, ehgOrders, fields,
                                                QString::fromLatin1(sql::OrderListSelect));
    // A click on a sortable title goes to ehgOrdersTitleBtnClick.
    ui::connectGuarded(ehgOrders, &ui::DataGrid::titleBtnClick, this, &TfmOrders::ehgOrdersTitleBtnClick);
    ui::connectGuarded(ehgOrders, &ui::DataGrid::dblClick, this, &TfmOrders::ehgOrdersDblClick);
}

void TfmOrders::buildLinesGrid()
{
    dsOrderLine = new DataSetModel(aqOrderLine, this);
    dsOrderLine->setObjectName(QStringLiteral("dsOrderLine"));
    // The grid's columns follow this field order, from the good's code to the tax amount.
    dsOrderLine->setFields({IdGood, GoodName, Price, Quantity, Summa, NspSum});
    dsOrderLine->setEditable(true);

    ehgOrder_Line = new ui::DataGrid(this);
    ehgOrder_Line->setObjectName(QStringLiteral("ehgOrder_Line"));
    ehgOrder_Line->setModel(dsOrderLine);
    const int integerWidth = fontMetrics().horizontalAdvance(QLatin1Char('0')) * IntegerChars + 4;
    QList<ui::GridColumn> columns = {
        column(0, QStringLiteral("Товар|Код|1"), 0, Qt::AlignLeft | Qt::AlignVCenter),
        column(1, QStringLiteral("Товар|Наименование|2"), 486, Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter),
        column(2, QStringLiteral("Товар|Цена|3"), 108, Qt::AlignCenter),
        column(3, QStringLiteral("Товар|Количество|4"), 82, Qt::AlignCenter),
        column(4, QStringLiteral("Сумма|Позиции|5"), 97, Qt::AlignCenter),
        column(5, QStringLiteral("Сумма|НсП|6"), 93, Qt::AlignCenter),
    };
    // The code, price and both sums are read-only, so only the good's name (a lookup over aqGoods)
    // and the quantity can be edited.
    for (int c : {0, 2, 4, 5})
        columns[c].readOnly = true;
    // Both sums are set off in bold on yellow.
    for (int c : {4, 5}) {
        columns[c].bold = true;
        columns[c].background = QColor(Qt::yellow);
    }
    ehgOrder_Line->setDefaultColumnWidth(integerWidth);
    ehgOrder_Line->setColumns(columns);
    ehgOrder_Line->setEditable(true);
    ehgOrder_Line->setRowIndicatorShown(true);
}

void TfmOrders::buildPanels()
{
    // Each command panel comes as a frame with a row layout the buttons are added to.
    const ui::CommandPanel orderPanel = ui::commandPanel(QStringLiteral("paOrderButtons"), this);
    paOrderButtons = orderPanel.frame;
    sbAddOrder = ui::panelButton(QStringLiteral("sbAddOrder"), QStringLiteral("&Добавить"), paOrderButtons);
    sbChangeOrder = ui::panelButton(QStringLiteral("sbChangeOrder"), QStringLiteral("&Изменить"), paOrderButtons);
    sbDeleteOrder = ui::panelButton(QStringLiteral("sbDeleteOrder"), QStringLiteral("&Удалить"), paOrderButtons);
    sbPrint = ui::panelButton(QStringLiteral("sbPrint"), QStringLiteral("&Распечатать чек дистрибьютора"),
                              paOrderButtons, PrintWidth, ui::FlatButton::Glyph::Print);
    QHBoxLayout *orderRow = orderPanel.row;
    orderRow->addWidget(sbAddOrder);
    orderRow->addWidget(sbChangeOrder);
    orderRow->addWidget(sbDeleteOrder);
    // A 24-pixel gap sets the print button apart from the add, change and delete buttons.
    orderRow->addSpacing(24);
    orderRow->addWidget(sbPrint);
    orderRow->addStretch(1);

    const ui::CommandPanel bottomPanel = ui::commandPanel(QStringLiteral("paBottom"), this);
    paBottom = bottomPanel.frame;
    // The navigator works the lines of the current order, not the orders list.
    dbNav = new ui::DbNavigator(paBottom);
    dbNav->setObjectName(QStringLiteral("dbNav"));
    dbNav->setDataSet(aqOrderLine);
    dbNav->setGrid(ehgOrder_Line);
    SpeedButton4 = ui::panelButton(QStringLiteral("SpeedButton4"), QStringLiteral("&Выход"), paBottom);
    QHBoxLayout *bottomRow = bottomPanel.row;
    bottomRow->addWidget(dbNav, 0, Qt::AlignVCenter);
    bottomRow->addStretch(1);
    bottomRow->addWidget(SpeedButton4);

    // Each order button runs its handler through connectGuarded; the exit button below is
    // connected directly.
    ui::connectGuarded(sbAddOrder, &QToolButton::clicked, this, &TfmOrders::sbAddOrderClick);
    ui::connectGuarded(sbChangeOrder, &QToolButton::clicked, this, &TfmOrders::sbChangeOrderClick);
    ui::connectGuarded(sbDeleteOrder, &QToolButton::clicked, this, &TfmOrders::sbDeleteOrderClick);
    ui::connectGuarded(sbPrint, &QToolButton::clicked, this, &TfmOrders::sbPrintClick);
    connect(SpeedButton4, &QToolButton::clicked, this, &TfmOrders::SpeedButton4Click);
}

} // namespace tarvo
