/*
 * Checks INN, BIK and account numbers digit by digit and answers each failure with Russian text,
 * or an empty string when the value passes. The two account checks share accountProblem, which
 * picks the key prefix from the BIK. check runs all four checks for one party and turns each
 * non-empty answer into a Problem, in a fixed row order.
 */
#include "setup/Requisites.h"

#include <array>

namespace tarvo::requisites {

namespace {

bool allDigits(const QString &text, qsizetype length)
{
    // A wrong length fails before any character is read, so an empty text fails any positive
    // length.
    if (text.size() != length)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

int digit(const QString &text, qsizetype at)
{
    // Callers first confirm through allDigits that every character is 0 to 9, so the result is 0
    // to 9.
    return text[at].unicode() - '0';
}

// The INN's control digit over its first `weights.size()` digits.
template <size_t N>
int innControl(const QString &inn, const std::array<int, N> &weights)
{
    int sum = 0;
    for (size_t i = 0; i < N; ++i)
        sum += digit(inn, qsizetype(i)) * weights[i];
    // A remainder of 10 becomes 0: a sum of 120 gives 120 % 11 = 10, then 10 % 10 = 0.
    return sum % 11 % 10;
}

// The key of a bank account: over the 23 digits of a three-digit prefix and
// the account, the last digits of each digit times 7, 1, 3, 7, 1, 3, ...
// add up to a multiple of ten.
bool keyHolds(const QString &prefix, const QString &account)
{
    static constexpr int Weights[3] = {7, 1, 3};
    const QString digits = prefix + account;
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digit(digits, i) * Weights[i % 3] % 10;
    return sum % 10 == 0;
}

QString accountProblem(const QString &account, const QString &bik, bool correspondent)
{
    if (!allDigits(account, 20))
        return QStringLiteral("счет состоит из 20 цифр");
    // A BIK that is not 9 digits leaves no prefix to count the key over; the account passes here,
    // and the BIK's own check reports the fault.
    if (!bikProblem(bik).isEmpty())
        return QString();
    const QString tail = bik.right(3);
    const bool settlementCentre = tail == QLatin1String("000") || tail == QLatin1String("001")
                               || tail == QLatin1String("002");
    // For BIK 044525225 a correspondent account gets the prefix "0" + "25" = "025", and a
    // settlement account gets "225".
    const QString prefix = correspondent || settlementCentre ? QString(QLatin1Char('0') + bik.mid(4, 2)) : tail;
    if (!keyHolds(prefix, account))
        return QStringLiteral("счет не сходится с БИК %1 по контрольному ключу").arg(bik);
    return QString();
}

} // namespace

QString innProblem(const QString &inn)
{
    if (allDigits(inn, 10)) {
        if (innControl(inn, std::array{2, 4, 10, 3, 5, 9, 4, 6, 8}) != digit(inn, 9))
            return QStringLiteral("неверные контрольные цифры");
        return QString();
    }
    if (allDigits(inn, 12)) {
        // A 12-digit INN carries two control digits: the 11th is counted over the first ten
        // digits, and the 12th over the first eleven.
        if (innControl(inn, std::array{7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) != digit(inn, 10)
            || innControl(inn, std::array{3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) != digit(inn, 11))
            return QStringLiteral("неверные контрольные цифры");
        return QString();
    }
    return QStringLiteral("ИНН состоит из 10 или 12 цифр");
}

QString bikProblem(const QString &bik)
{
    return allDigits(bik, 9) ? QString() : QStringLiteral("БИК состоит из 9 цифр");
}

QString correspondentAccountProblem(const QString &account, const QString &bik)
{
    return accountProblem(account, bik, true);
}

QString settlementAccountProblem(const QString &account, const QString &bik)
{
    return accountProblem(account, bik, false);
}

QList<Problem> check(const Party &party)
{
    struct Row
    {
        Requisite requisite;
        const char *caption;
        QString value;
        QString problem;
    };
    // The order of these rows is the order in which the problems are returned.
    const Row rows[] = {
        {Requisite::Inn, "ИНН", party.inn, innProblem(party.inn)},
        {Requisite::Bik, "БИК", party.bik, bikProblem(party.bik)},
        {Requisite::CorrespondentAccount, "Корр. счет", party.correspondentAccount,
         correspondentAccountProblem(party.correspondentAccount, party.bik)},
        {Requisite::SettlementAccount, "Расчетный счет", party.settlementAccount,
         settlementAccountProblem(party.settlementAccount, party.bik)},
    };
    QList<Problem> problems;
    for (const Row &row : rows) {
        if (row.problem.isEmpty())
            continue;
        problems << Problem{row.requisite, QStringLiteral("«%1», %2 «%3»: %4.")
                                               .arg(party.title, QString::fromUtf8(row.caption), row.value,
                                                    row.problem)};
    }
    return problems;
}

} // namespace tarvo::requisites
