#pragma once

#include <QLatin1StringView>

// The field names of the directories' queries (directories/DirectoriesSql.h)
// as the lists, the dialogs and the tests read them. A name compares without
// regard to case; each is written here once, as the store's table spells it.
namespace tarvo::fields::directories {

// DISTRIBUTOR, the distributors list.
inline constexpr QLatin1StringView IdDistributor{"ID_DISTRIBUTOR"};
inline constexpr QLatin1StringView Fio{"FIO"};
inline constexpr QLatin1StringView Address{"ADDRESS"};
inline constexpr QLatin1StringView Phone{"PHONE"};
inline constexpr QLatin1StringView Birthday{"BIRTHDAY"};

// GOOD, the goods list.
inline constexpr QLatin1StringView IdGood{"ID_GOOD"};
inline constexpr QLatin1StringView GoodName{"GOOD_NAME"};
inline constexpr QLatin1StringView Price{"PRICE"};
inline constexpr QLatin1StringView NsP{"NsP"};
// aqGoodLines: how many order lines refer to a good.
inline constexpr QLatin1StringView LineCount{"LINE_COUNT"};

} // namespace tarvo::fields::directories
