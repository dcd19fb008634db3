#pragma once

// SQL sent by the orders windows: the order header dialog's distributors,
// the orders list, its lines, its goods, an order's totals and the
// distributor's receipt, and the order procedures. A statement is its lines
// joined by line breaks; ":NAME" is a parameter.
namespace tarvo::sql {

// aqDistributors of the order header dialog.
inline constexpr const char *OrderEditDistributorsSelect = "Select * from DISTRIBUTOR";
inline constexpr const char *OrderEditDistributorsOrder = "ORDER BY FIO";

// aqOrders of the orders window; an optional second line sorts it, the
// order line the data set writes for a clicked column (DataSet::setOrderBy).
inline constexpr const char *OrderListSelect = "Select * from V_ORDER";

// aqOrderLine, updatable: the current order's lines with the tax rate
// (Nsp_Val, read-only). :ID_ORDER comes from aqOrders.
inline constexpr const char *OrderLineSelect =
    "Select ORDER_LINE.*, SETUP.Nsp as Nsp_Val from ORDER_LINE,SETUP";
inline constexpr const char *OrderLineWhere = "where ID_ORDER=:ID_ORDER";
// The lines in the order they were entered: a new line stays where the
// user put it at the end once it is posted.
inline constexpr const char *OrderLineOrder = "order by ORDER_LINE.ID_ORDER_LINE";

// aqRate: the tax rate a new line counts with before it is posted (a posted
// line reads it as Nsp_Val).
inline constexpr const char *OrderRateSelect = "select NsP from SETUP";

// aqGoods of the orders window: the lookup of the lines' goods, by name in
// the alphabetical order (the connection's NOCASE, see data/Collation.h).
inline constexpr const char *OrderGoodsSelect = "select * from GOOD";
inline constexpr const char *OrderGoodsOrder = "ORDER BY GOOD.GOOD_NAME COLLATE NOCASE";

// aqGetQty, one order's totals at the goods' current prices: QTY, SUMM
// (ten-thousandths), ID_ORDER; no row for an order without lines.
inline constexpr const char *OrderTotalsSelect =
    "SELECT Sum(ORDER_LINE.QUANTITY) AS QTY, Sum([QUANTITY]*[PRICE]) AS SUMM, ORDER_LINE.ID_ORDER";
inline constexpr const char *OrderTotalsFrom =
    "FROM GOOD INNER JOIN ORDER_LINE ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD";
inline constexpr const char *OrderTotalsWhere = "WHERE ID_ORDER=:ID_ORDER";
inline constexpr const char *OrderTotalsGroupBy = "GROUP BY ORDER_LINE.ID_ORDER;";
// aqGetQtyPage: the same totals for a page of orders (the orders list's
// rows read at once): the select, from and group-by lines above with this
// where line, closed by ")" after the page's key parameters
// (OrderTotalsPageKey + 0, 1, ...; the places not used null).
inline constexpr const char *OrderTotalsPageWhere = "WHERE ORDER_LINE.ID_ORDER IN (";
inline constexpr const char *OrderTotalsPageKey = "K";

// An order whose amount leaves the money range fails its totals' read. Such
// an order has a total as a floating-point sum (which never fails) near the
// range's end: aqTooLargeOne tells it from a store that fails.
inline constexpr const char *OrderTotalsSuspectsSelect =
    "SELECT ORDER_LINE.ID_ORDER FROM GOOD INNER JOIN ORDER_LINE ON GOOD.ID_GOOD = ORDER_LINE.ID_GOOD";
inline constexpr const char *OrderTotalsSuspectsWhere = "WHERE ORDER_LINE.ID_ORDER=:ID_ORDER";
inline constexpr const char *OrderTotalsSuspectsGroupBy = "GROUP BY ORDER_LINE.ID_ORDER";
inline constexpr const char *OrderTotalsSuspectsHaving = "HAVING abs(total([QUANTITY]*[PRICE])) >= :BOUND";

// The keys of the orders list in the order of its sort line (OrderKeys),
// each through an index: OrderKeysSelect and one order line (with
// OrderKeysLimit for the first keys alone), or the distributors in order
// (their texts from Distributors..., put in the Russian order by the
// program: the few distributors' places, alike for equal values) with the
// orders' pairs of distributor and number (OrderKeysByDistributorPairs), or
// for the first keys one distributor's orders at a time
// (OrderKeysOfDistributor...). Every order has its distributor (the store's
// foreign key), so these are V_ORDER's orders and OrderKeysCount their
// number, which the store keeps in ORDER_COUNT as orders are added and
// deleted (counting them would walk an index of every order).
inline constexpr const char *OrderKeysSelect = "SELECT ID_ORDER FROM \"ORDER\"";
inline constexpr const char *OrderKeysCount = "SELECT ORDERS FROM ORDER_COUNT";
inline constexpr const char *OrderKeysLimit = "LIMIT ?";
inline constexpr const char *OrderKeysById = "ORDER BY ID_ORDER";
inline constexpr const char *OrderKeysByIdDesc = "ORDER BY ID_ORDER DESC";
inline constexpr const char *OrderKeysByDate = "ORDER BY DATE, ID_ORDER";
inline constexpr const char *OrderKeysByDateDesc = "ORDER BY DATE DESC, ID_ORDER DESC";
inline constexpr const char *OrderKeysByDistributor = "ORDER BY ID_DISTRIBUTOR, ID_ORDER";
inline constexpr const char *OrderKeysByDistributorDesc = "ORDER BY ID_DISTRIBUTOR DESC, ID_ORDER DESC";
inline constexpr const char *OrderKeysByDistributorPairs =
    "SELECT ID_DISTRIBUTOR, ID_ORDER FROM \"ORDER\" ORDER BY ID_DISTRIBUTOR, ID_ORDER";
inline constexpr const char *OrderKeysOfDistributor =
    "SELECT ID_ORDER FROM \"ORDER\" WHERE ID_DISTRIBUTOR = ? ORDER BY ID_ORDER LIMIT ?";
inline constexpr const char *OrderKeysOfDistributorDesc =
    "SELECT ID_ORDER FROM \"ORDER\" WHERE ID_DISTRIBUTOR = ? ORDER BY ID_ORDER DESC LIMIT ?";
inline constexpr const char *DistributorsFio = "SELECT ID_DISTRIBUTOR, FIO FROM DISTRIBUTOR";
inline constexpr const char *DistributorsAddress = "SELECT ID_DISTRIBUTOR, ADDRESS FROM DISTRIBUTOR";
inline constexpr const char *DistributorsPhone = "SELECT ID_DISTRIBUTOR, PHONE FROM DISTRIBUTOR";

// aqCheck of the distributor's receipt: the order's lines with order, good
// and distributor.
inline constexpr const char *CheckSelect = "select * from V_Distributor_Check";
inline constexpr const char *CheckWhere = "where ID_ORDER=:ID_ORDER";

// Stored procedures, called with their parameters by position.
// Order_Insert(P_DATE date; P_ID_DISTRIBUTOR integer)
inline constexpr const char *OrderInsertProc = "Order_Insert";
// Order_Update(P_DATE; P_ID_DISTRIBUTOR, P_ID_ORDER integer)
inline constexpr const char *OrderUpdateProc = "Order_Update";
// Order_Delete(P_ID_ORDER): the order with its lines.
inline constexpr const char *OrderDeleteProc = "Order_Delete";

} // namespace tarvo::sql
