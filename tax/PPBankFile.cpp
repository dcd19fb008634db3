/*
 * Builds a payment order from the open payment-order queries, checks it, and writes one or more
 * orders as a windows-1251 bank exchange text. paymentOrderOf reads the advance from aqPP and both
 * parties from the aqSetup row. problemOf runs the amount, party and purpose checks and returns
 * the first failure, prefixed with the order number. exchangeText refuses the whole list if any
 * order fails, then builds the header, one section per order and the closing line;
 * writeExchangeFile passes those bytes to files::write and turns its failure text into
 * BankFileError. A fresh encoder is made for each use, so no error state carries over from one
 * encoding to the next.
 */
#include "tax/PPBankFile.h"

#include "data/DataSet.h"
#include "data/Formats.h"
#include "data/OutputFile.h"
#include "report/ValueText.h"
#include "setup/Requisites.h"
#include "tax/PPLayout.h"
#include "tax/PPReport.h"
#include "tax/TaxFields.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringEncoder>

#include <algorithm>
#include <functional>

namespace tarvo::bank {

namespace {

using namespace fields::tax;

// Looked up by name in encoder(); if the Qt build cannot resolve it, every call that encodes
// throws.
const char *const Encoding = "windows-1251";
// Who made the file: the program, by its caption.
const char *const Sender = "АРМ для расчета Налога с продаж";
// Written twice: once as the header's document kind and again at the start of each order's
// section.
const char *const DocumentKind = "Платежное поручение";

QString dateText(const QDate &date)
{
    // Day and month keep their leading zero, e.g. 5 March 2025 becomes 05.03.2025.
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

// The amount as the form prints it ("#.00": two decimals, half to even),
// with a point and a digit before it ("0.50").
QString amountText(Money amount)
{
    // The C locale makes the decimal separator a point whatever the user's locale is.
    QString text = fmt::moneyHash00(amount, QLocale::c());
    // The "#.00" pattern can drop the integer zero: 0.5 gives ".50", made "0.50" here, and -0.5
    // gives "-.50", made "-0.50" by inserting after the sign.
    if (text.startsWith(QLatin1Char('.')))
        text.prepend(QLatin1Char('0'));
    else if (text.startsWith(QLatin1String("-.")))
        text.insert(1, QLatin1Char('0'));
    return text;
}

// Throws instead of returning an invalid encoder, so callers never encode through one.
QStringEncoder encoder()
{
    QStringEncoder e(Encoding);
    if (!e.isValid())
        throw BankFileError(QStringLiteral("Кодировка Windows-1251 недоступна в этой системе (Qt без ICU); "
                                           "файл для банка не записан."));
    return e;
}

// The first character of `text` that windows-1251 has no code for; empty
// when it has one for every character.
QString unencodable(const QString &text)
{
    // Steps one character at a time; a high surrogate is taken together with the next unit so that
    // a character outside the BMP is tested whole, and a lone surrogate at the end is tested
    // alone.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // A new encoder for each character keeps an earlier failure from marking the characters
        // after it.
        QStringEncoder e = encoder();
        // The encoding happens when the result is taken.
        const QByteArray bytes = e.encode(character);
        // An empty result also counts as a failure, since every character windows-1251 does have
        // encodes to one byte.
        if (e.hasError() || bytes.isEmpty())
            return character;
        i += length;
    }
    return QString();
}

bool hasControl(const QString &text)
{
    // Other_Control covers CR, LF, tab and the other C0 and C1 controls; any one of them makes the
    // value fail.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Why a value cannot be written into the file, "«what»: ..." or
// "«what» «value»: ...": a line break or another control character would
// break the file's lines (and is not repeated in the message); a character
// outside windows-1251 cannot be written at all.
QString valueProblem(const QString &what, const QString &value)
{
    // The control check runs first, so a value with both a line break and an unencodable character
    // reports the line break, and that message leaves the value out.
    if (hasControl(value))
        return QStringLiteral("%1: в значении перевод строки или другой управляющий знак.").arg(what);
    if (const QString c = unencodable(value); !c.isEmpty())
        return QStringLiteral("%1 «%2»: знак «%3» не записывается в кодировке Windows-1251.").arg(what, value, c);
    return QString();
}

// The first problem of a party's requisites, in the order of the setup
// window's rows.
QString partyProblem(const Party &party)
{
    // `value` refers into `party`, so the rows are valid only while `party` is; an empty `check`
    // means the row is tested only for being filled and writable.
    struct Requisite
    {
        const char *caption;
        const QString &value;
        std::function<QString()> check;
    };
    // Rows follow the setup window's order, so the problem reported is the topmost failing row
    // there; the two account checks also get the BIK.
    const Requisite rows[] = {
        {"Наименование", party.name, {}},
        {"ИНН", party.inn, [&] { return requisites::innProblem(party.inn); }},
        {"Наименование Банка", party.bank, {}},
        {"БИК", party.bik, [&] { return requisites::bikProblem(party.bik); }},
        {"Корр. счет", party.correspondentAccount,
         [&] { return requisites::correspondentAccountProblem(party.correspondentAccount, party.bik); }},
        {"Расчетный счет", party.settlementAccount,
         [&] { return requisites::settlementAccountProblem(party.settlementAccount, party.bik); }},
    };
    for (const Requisite &row : rows) {
        const QString what = QStringLiteral("«%1», %2").arg(party.title, QString::fromUtf8(row.caption));
        // A value of only spaces counts as not filled; the row's own check runs only after both
        // general ones pass, e.g. an INN holding a line break reports the line break, not the INN
        // rule.
        if (row.value.trimmed().isEmpty())
            return what + QStringLiteral(": не заполнено.");
        if (const QString problem = valueProblem(what, row.value); !problem.isEmpty())
            return problem;
        if (const QString problem = row.check ? row.check() : QString(); !problem.isEmpty())
            return QStringLiteral("%1 «%2»: %3.").arg(what, row.value, problem);
    }
    return QString();
}

QString setupText(const DataSet &setup, const char *field)
{
    // With no SETUP row every requisite is empty, which problemOf then reports as not filled
    // instead of failing here.
    return setup.isEmpty() ? QString() : setup.asString(QString::fromLatin1(field));
}

} // namespace

PaymentOrder paymentOrderOf(const PPReport &report, const QDate &today)
{
    const DataSet &pp = *report.aqPP();
    const DataSet &setup = *report.aqSetup();
    if (pp.isEmpty())
        throw BankFileError(QStringLiteral("Нет аванса, по которому составляется платёжное поручение."));
    PaymentOrder order;
    // The advance's ID becomes the order number, shown in the form's heading and in the file.
    order.number = pp.asInteger(IdAvans);
    order.date = today;
    order.amount = pp.asMoney(Summa);
    // The purpose line of the form: its text, then the advance's month as
    // the form prints the field beside it.
    order.purpose = QString::fromUtf8(PaymentPurpose)
                  + report::valueText(pp.value(Data), QString::fromUtf8(PaymentMonthFormat), QLocale());
    order.payer = {QStringLiteral("Наши реквизиты"), setupText(setup, "OurName"), setupText(setup, "OurINN"),
                   setupText(setup, "OurBank"), setupText(setup, "OurBIK"), setupText(setup, "OurKorrSch"),
                   setupText(setup, "OurRs")};
    order.payee = {QStringLiteral("Реквизиты МНС"), setupText(setup, "MNSNAME"), setupText(setup, "MNSINN"),
                   setupText(setup, "MNSBank"), setupText(setup, "MNSBIK"), setupText(setup, "MNSKorrSch"),
                   setupText(setup, "MNSRs")};
    return order;
}

// Checks run in a fixed order (amount, payer, payee, purpose) and stop at the first problem, e.g.
// a zero amount reports "сумма 0.00" and hides any requisite problem behind it.
QString problemOf(const PaymentOrder &order)
{
    QString problem;
    // Money() is zero, so zero and negative amounts are both refused.
    if (order.amount <= Money())
        problem = QStringLiteral("сумма %1 — платёж должен быть больше нуля.").arg(amountText(order.amount));
    if (problem.isEmpty())
        problem = partyProblem(order.payer);
    if (problem.isEmpty())
        problem = partyProblem(order.payee);
    if (problem.isEmpty())
        problem = valueProblem(QStringLiteral("Назначение платежа"), order.purpose);
    // Without a problem the empty string is returned with no prefix.
    if (problem.isEmpty())
        return problem;
    return QStringLiteral("Платёжное поручение № %1: %2").arg(order.number).arg(problem);
}

QByteArray exchangeText(const QList<PaymentOrder> &orders, const QDateTime &created)
{
    if (orders.isEmpty())
        throw BankFileError(QStringLiteral("Нет платёжных поручений для файла банка."));
    // Every order is checked before any text is built, so one bad order refuses the whole file.
    for (const PaymentOrder &order : orders) {
        if (const QString problem = problemOf(order); !problem.isEmpty())
            throw BankFileError(problem);
    }

    QStringList lines;
    const auto put = [&lines](const char *key, const QString &value) {
        lines << QString::fromUtf8(key) + QLatin1Char('=') + value;
    };
    // The header's date range runs from the earliest to the latest order date; with one order both
    // ends are that order's date.
    const auto [first, last] = std::minmax_element(orders.cbegin(), orders.cend(), [](const auto &a, const auto &b) {
        return a.date < b.date;
    });
    lines << QStringLiteral("1CClientBankExchange");
    put("ВерсияФормата", QStringLiteral("1.03"));
    put("Кодировка", QStringLiteral("Windows"));
    put("Отправитель", QString::fromUtf8(Sender));
    put("Получатель", QString());
    put("ДатаСоздания", dateText(created.date()));
    put("ВремяСоздания", created.time().toString(QStringLiteral("HH:mm:ss")));
    put("ДатаНачала", dateText(first->date));
    put("ДатаКонца", dateText(last->date));
    // Payer accounts are listed once each, in the order they first appear, e.g. accounts A, B, A
    // give two lines, A then B.
    QStringList accounts;
    for (const PaymentOrder &order : orders) {
        if (!accounts.contains(order.payer.settlementAccount))
            accounts << order.payer.settlementAccount;
    }
    for (const QString &account : std::as_const(accounts))
        put("РасчСчет", account);
    put("Документ", QString::fromUtf8(DocumentKind));

    for (const PaymentOrder &order : orders) {
        put("СекцияДокумент", QString::fromUtf8(DocumentKind));
        put("Номер", QString::number(order.number));
        put("Дата", dateText(order.date));
        put("Сумма", amountText(order.amount));
        put("ПлательщикСчет", order.payer.settlementAccount);
        put("Плательщик", order.payer.name);
        put("ПлательщикИНН", order.payer.inn);
        put("Плательщик1", order.payer.name);
        put("ПлательщикРасчСчет", order.payer.settlementAccount);
        put("ПлательщикБанк1", order.payer.bank);
        put("ПлательщикБИК", order.payer.bik);
        put("ПлательщикКорсчет", order.payer.correspondentAccount);
        put("ПолучательСчет", order.payee.settlementAccount);
        put("Получатель", order.payee.name);
        put("ПолучательИНН", order.payee.inn);
        put("Получатель1", order.payee.name);
        put("ПолучательРасчСчет", order.payee.settlementAccount);
        put("ПолучательБанк1", order.payee.bank);
        put("ПолучательБИК", order.payee.bik);
        put("ПолучательКорсчет", order.payee.correspondentAccount);
        put("ВидПлатежа", QString::fromUtf8(PaymentMethod));
        put("ВидОплаты", QString::fromUtf8(PaymentKind));
        // What the form leaves blank ("Срок плат.", "Код") and the
        // tax-payment fields it does not carry: present, empty.
        for (const char *empty : {"СрокПлатежа", "Код", "СтатусСоставителя", "ПлательщикКПП", "ПолучательКПП",
                                  "ПоказательКБК", "ОКАТО", "ПоказательОснования", "ПоказательПериода",
                                  "ПоказательНомера", "ПоказательДаты", "ПоказательТипа"})
            put(empty, QString());
        put("Очередность", QString::fromUtf8(PaymentPriority));
        put("НазначениеПлатежа", order.purpose);
        lines << QStringLiteral("КонецДокумента");
    }
    lines << QStringLiteral("КонецФайла");

    QStringEncoder e = encoder();
    // Lines are joined with CR LF and the last line gets one too, so the text ends with a line
    // end.
    QByteArray bytes = e.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Every order value was already checked character by character, so only the fixed keys and
    // captions are left to fail here.
    if (e.hasError())
        throw BankFileError(QStringLiteral("Текст файла для банка не записывается в кодировке Windows-1251."));
    return bytes;
}

void writeExchangeFile(const QString &path, const QList<PaymentOrder> &orders, const QDateTime &created,
                       const QStringList &stores)
{
    const QByteArray bytes = exchangeText(orders, created);
    // An empty failure text means the write succeeded; `stores` goes through unchanged for
    // files::write to keep clear of.
    const QString failure = files::write(path, bytes, stores);
    if (!failure.isEmpty())
        throw BankFileError(QStringLiteral("Не удалось записать файл «%1»: %2")
                                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), failure));
}

} // namespace tarvo::bank
