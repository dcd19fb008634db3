#pragma once

// The order line a title click gives a list's query (see ListSortRule):
// ListSortPrefix + the clicked column's field name, + ListSortDescending for
// a descending sort. Shared by the directory lists and the orders list.
namespace tarvo::sql {

inline constexpr const char *ListSortPrefix = "order by ";
inline constexpr const char *ListSortDescending = " desc";

} // namespace tarvo::sql
