#pragma once

#include <QList>
#include <QString>

// Checks of bank requisites before they reach a payment order: an INN of 10
// or 12 digits with its control digits, a BIK of 9 digits, and the 20-digit
// accounts against their BIK by the control key. Each check answers why a
// value fails, in Russian, or nothing when it passes. No widgets.
namespace tarvo::requisites {

// "ИНН состоит из 10 или 12 цифр", "неверные контрольные цифры", or empty.
QString innProblem(const QString &inn);
// "БИК состоит из 9 цифр", or empty.
QString bikProblem(const QString &bik);
// A correspondent account: 20 digits whose key, counted over "0", the BIK's
// fifth and sixth digits and the account, is right. The key is checked only
// against a BIK of 9 digits.
QString correspondentAccountProblem(const QString &account, const QString &bik);
// A settlement account: 20 digits whose key, counted over the BIK's last
// three digits and the account, is right; at a settlement centre of the Bank
// of Russia (a BIK ending in 000, 001 or 002) over "0" and the BIK's fifth
// and sixth digits instead.
QString settlementAccountProblem(const QString &account, const QString &bik);

// One party of a payment order: the firm (the payer) or the inspectorate
// (the payee).
struct Party
{
    QString title;   // "Наши реквизиты", "Реквизиты МНС"
    QString inn;
    QString bik;
    QString correspondentAccount;
    QString settlementAccount;
};

enum class Requisite { Inn, Bik, CorrespondentAccount, SettlementAccount };

struct Problem
{
    Requisite requisite;
    // «Наши реквизиты», ИНН «7701234567»: неверные контрольные цифры.
    QString text;
};

// Every failing requisite of the party, in the order of the setup window.
QList<Problem> check(const Party &party);

} // namespace tarvo::requisites
