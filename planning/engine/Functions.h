#pragma once

#include <QString>

namespace tarvo::planning {

// The functions a formula may call, by the Russian names a spreadsheet user
// types and the English ones files hold.
enum class Function { Unknown, Sum, Round, Min, Max, Average, If, Abs };

// The function of a name in either language, letter case ignored; Unknown
// for any other name.
Function functionByName(const QString &name);
// The name files hold ("SUM", "ROUND"...).
QString englishName(Function function);
// The Russian name ("СУММ", "ОКРУГЛ"...).
QString russianName(Function function);
// How many arguments the function takes.
int minArguments(Function function);
int maxArguments(Function function); // -1: any number

// Rounds half away from zero to `digits` decimals (negative: tens,
// hundreds...), as spreadsheets do: the value is first taken to 15
// significant digits, so 2.675 rounds to 2.68.
double roundHalfAway(double value, int digits);

} // namespace tarvo::planning
