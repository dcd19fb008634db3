#pragma once

// SQL sent by the batch printer besides the documents' own queries.
namespace tarvo::sql {

// aqOrder of the batch printer: whether an order exists, so that an unknown
// number is told apart from an order without lines.
inline constexpr const char *PrintOrderSelect = "select ID_ORDER from [ORDER]";
inline constexpr const char *PrintOrderWhere = "where ID_ORDER=:ID_ORDER";

} // namespace tarvo::sql
