#pragma once

#include <QLatin1StringView>

// The field names of the orders queries (orders/OrdersSql.h) as the windows,
// the receipt and the tests read them. A name compares without regard to
// case; each is written here once, as the store's view or table spells it.
namespace tarvo::fields::orders {

// V_ORDER, the orders list: the order with its distributor and lock date;
// ORDER_LINE and the receipt's rows refer to the order by ID_ORDER too.
inline constexpr QLatin1StringView IdOrder{"ID_ORDER"};
inline constexpr QLatin1StringView Date{"DATE"};
inline constexpr QLatin1StringView Lock{"Lock"};
inline constexpr QLatin1StringView IdDistributor{"ID_DISTRIBUTOR"};
inline constexpr QLatin1StringView Fio{"FIO"};
inline constexpr QLatin1StringView Address{"ADDRESS"};
inline constexpr QLatin1StringView Phone{"PHONE"};
// DISTRIBUTOR of the order header dialog.
inline constexpr QLatin1StringView Birthday{"BIRTHDAY"};
// The orders list's calculated totals, and aqGetQty's sums of one order.
inline constexpr QLatin1StringView Qty{"QTY"};
inline constexpr QLatin1StringView Summ{"SUMM"};

// ORDER_LINE: an order's lines; Nsp_Val is the rate read with them.
inline constexpr QLatin1StringView IdOrderLine{"ID_ORDER_LINE"};
inline constexpr QLatin1StringView IdGood{"ID_GOOD"};
inline constexpr QLatin1StringView Quantity{"QUANTITY"};
inline constexpr QLatin1StringView NspVal{"Nsp_Val"};
// A line's calculated amount and tax, and the looked-up taxed flag: the
// field "Nsp" of a line holds its good's NsP.
inline constexpr QLatin1StringView Summa{"SUMMA"};
inline constexpr QLatin1StringView NspSum{"NSP_SUM"};
inline constexpr QLatin1StringView NspTaxed{"Nsp"};

// GOOD, the lines' goods; NsP is also the rate of SETUP.
inline constexpr QLatin1StringView GoodName{"GOOD_NAME"};
inline constexpr QLatin1StringView Price{"PRICE"};
inline constexpr QLatin1StringView NsP{"NsP"};

// V_Distributor_Check, the receipt's rows: the line's tax in roubles (the
// line amount is Summa).
inline constexpr QLatin1StringView CheckNspSum{"NsP_Sum"};

} // namespace tarvo::fields::orders
