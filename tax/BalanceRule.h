#pragma once

#include "data/Money.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace tarvo {

// Line 5 of the tax return: which of the two balance amounts prints and
// what each reads. S is the tax due (SumNsp), A the advances paid (Avans);
// a missing sum counts as 0. The additional payment `Doplata` prints when
// S and A, each rounded to a whole number half to even, differ by more than
// 0; otherwise the amount to offset `Zachet` prints. The amounts are the
// exact S - A and -(S - A) in their shortest form ("0" for zero).
struct Balance
{
    bool doplataPrints = false;
    bool zachetPrints = true;
    QString doplata;
    QString zachet;

    static Balance of(std::optional<Money> sumNsp, std::optional<Money> avans, const QLocale &locale = QLocale());
};

} // namespace tarvo
