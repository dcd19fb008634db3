#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class QSqlDatabase;

// The alphabetical order of texts as a Russian reader expects it: case does
// not count, Ё stands beside Е, Cyrillic and Latin words each in their own
// alphabet's order.
//
// The program's connection answers the store's case-insensitive collation
// NOCASE with this order. The name is the one every SQLite has, so a
// statement that sorts with it runs unchanged from the stock sqlite3 shell
// (there with SQLite's own Latin-only case folding), and nothing stored may
// use it: the store's tables, indexes and stored queries name no collation.
namespace tarvo::collation {

// The collation the program's connection redefines.
inline constexpr const char *Name = "NOCASE";
// The order line of a sort by a text field, before the field name, after it
// and for a descending sort.
inline constexpr const char *OrderByPrefix = "order by ";
inline constexpr const char *CollateSuffix = " collate NOCASE";
inline constexpr const char *DescendingSuffix = " desc";

// Compares two texts in that order: negative, zero or positive. Zero only
// for texts that differ in case alone.
int compare(QStringView a, QStringView b);

// The places of texts in that order, 1 for the first: texts equal in it
// share a place, the next text takes the next one. Each text's sort key is
// made once, so many texts are ordered without a full comparison per pair.
QList<int> places(const QStringList &texts);

// Redefines NOCASE on an open SQLite connection for as long as it stays
// open. False when the connection is not an open SQLite connection or the
// store refused.
bool install(const QSqlDatabase &db);

} // namespace tarvo::collation
