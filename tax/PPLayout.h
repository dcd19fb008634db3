#pragma once

#include "report/Layout.h"

namespace tarvo {

// Texts of the form that the bank-client file carries too: how the order
// is sent ("Вид платежа"), the payment kind ("Вид. оп."), the order of payment ("Очер плат.") and the purpose,
// which is this text followed by the advance's month in PaymentMonthFormat.
inline constexpr const char *PaymentMethod = "Электронно";
inline constexpr const char *PaymentKind = "01";
inline constexpr const char *PaymentPriority = "6";
inline constexpr const char *PaymentPurpose = "Авансовый взнос в бюджет по налогу с продаж за ";
inline constexpr const char *PaymentMonthFormat = "mmmm yyyy года.";

// The payment order `qrPP`, form 0401060, for one advance: the advance from
// `aqPP`, the firm's and the inspectorate's requisites from `aqSetup`. One
// page: a title band and a summary band, no band per row.
report::Layout ppLayout();

} // namespace tarvo
