#pragma once

#include <QLatin1StringView>

// The field names of the sales-tax queries (tax/TaxSql.h) as the windows,
// the reports and the tests read them. A name compares without regard to
// case; each is written here once, as the store's view or table spells it.
namespace tarvo::fields::tax {

// AVANS, V_AVANS, V_Get_new and V_Get_Old: the advances.
inline constexpr QLatin1StringView IdAvans{"ID_AVANS"};
inline constexpr QLatin1StringView Data{"Data"};
inline constexpr QLatin1StringView Summa{"SUMMA"};
inline constexpr QLatin1StringView Month{"Month"};
inline constexpr QLatin1StringView Year{"Year"};
// V_Get_new: the next advance due, its day and amount.
inline constexpr QLatin1StringView NewDate{"NewDate"};
inline constexpr QLatin1StringView Summ{"SUMM"};

// V_Periods: the reporting periods; Start and Finish also name the tax
// return's parameters (":start"/":Start" and ":Finish").
inline constexpr QLatin1StringView PeriodName{"Period"};
inline constexpr QLatin1StringView Start{"Start"};
inline constexpr QLatin1StringView Finish{"Finish"};

// SETUP: the rate, in the payment order.
inline constexpr QLatin1StringView Rate{"NsP"};

// V_Setup of the tax return.
inline constexpr QLatin1StringView OurImns{"OurIMNS"};
inline constexpr QLatin1StringView OurFio{"OURFIO"};
inline constexpr QLatin1StringView OurTel{"OurTel"};
inline constexpr QLatin1StringView Name{"Name"};
inline constexpr QLatin1StringView NspVal{"NspVal"};

// The tax return's sums: the period's advances and its four turnover sums.
inline constexpr QLatin1StringView Avans{"Avans"};
inline constexpr QLatin1StringView SumTotal{"SumTotal"};
inline constexpr QLatin1StringView SumNoNsp{"SumNoNsp"};
inline constexpr QLatin1StringView SumNspNsp{"SumNspNsp"};
inline constexpr QLatin1StringView SumNsp{"SumNsp"};

} // namespace tarvo::fields::tax
