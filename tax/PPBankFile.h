#pragma once

#include "data/Money.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

namespace tarvo {

class PPReport;

// The payment order as a bank-client file: the common exchange text of
// Russian bank-client systems, version 1.03 ("1CClientBankExchange"), in
// windows-1251 with CR LF line ends, one section per payment order. Every
// value is the one the printed form 0401060 shows; the tax-payment fields the
// form does not carry (КБК, ОКАТО, the status and the bases of the payment)
// are written empty. Needs no widgets.
namespace bank {

// Why the file was not written, in Russian, naming the order and the field.
class BankFileError : public std::exception
{
public:
    explicit BankFileError(const QString &message) : m_message(message), m_utf8(message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// One party of a payment order: the firm (the payer) or the inspectorate
// (the payee), with the requisites the form prints for it.
struct Party
{
    QString title;                  // "Наши реквизиты", "Реквизиты МНС", as the setup window groups them
    QString name;
    QString inn;
    QString bank;
    QString bik;
    QString correspondentAccount;
    QString settlementAccount;
};

// One payment order as its printed form shows it.
struct PaymentOrder
{
    int number = 0;        // the advance's ID_AVANS
    QDate date;            // the form's date: the day it is made
    Money amount;          // the advance's amount to the kopeck, as the form prints it
    Party payer;
    Party payee;
    QString purpose;       // "Авансовый взнос ... за Март 2025 года."
};

// The payment order of the open queries of `report` (its advance from aqPP,
// the requisites from aqSetup), dated `today`. Throws BankFileError when
// aqPP holds no advance.
PaymentOrder paymentOrderOf(const PPReport &report, const QDate &today);

// Why the order cannot go to the bank, the first problem found: a requisite
// missing, invalid (the checks of INN, BIK and accounts the setup window
// warns about), holding a line break, or not writable in windows-1251; an
// amount that is not above zero. Empty when it can go.
QString problemOf(const PaymentOrder &order);

// The exchange text of `orders`, made at `created`. Throws BankFileError
// with problemOf() of the first order that cannot go, or when there is none.
QByteArray exchangeText(const QList<PaymentOrder> &orders, const QDateTime &created);

// Writes exchangeText() to `path`: beside it first, then renamed over it,
// so that the file is whole or not there; never over one of `stores` or any
// other store. Throws BankFileError when nothing was written.
void writeExchangeFile(const QString &path, const QList<PaymentOrder> &orders, const QDateTime &created,
                       const QStringList &stores = {});

} // namespace bank
} // namespace tarvo
