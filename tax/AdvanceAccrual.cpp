/*
 * Accrues a confirmed advance inside one write transaction and makes sure it is still what was
 * confirmed. readDue reads the advance now due; run then opens the transaction, executes the
 * stored procedure, reads back the latest advance and commits only if it equals the confirmed
 * month and amount. Any failed step drops the transaction uncommitted before the error leaves.
 */
#include "tax/AdvanceAccrual.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/StoreValue.h"
#include "data/StoredProc.h"
#include "tax/TaxFields.h"
#include "tax/TaxSql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace tarvo {

using namespace fields::tax;

namespace {

QString dueText(const AdvanceAccrual::Due &due)
{
    return QStringLiteral("%1, %2 руб.")
        .arg(storevalue::displayText(QVariant::fromValue(due.month), FieldType::DateTime,
                                     QStringLiteral("mmmm yyyy")),
             storevalue::displayText(QVariant::fromValue(due.amount), FieldType::Currency, QStringLiteral("#.00")));
}

} // namespace

std::optional<AdvanceAccrual::Due> AdvanceAccrual::readDue(Connection *connection)
{
    QSqlQuery q(connection->database());
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(sql::DueAvansSelect)))
        throw DataError::fromSql(q.lastError());
    // No row means nothing is due; lastError tells a failure met while stepping apart from the
    // plain end of rows.
    if (!q.next()) {
        const QSqlError error = q.lastError();
        q.finish();
        if (error.isValid())
            throw DataError::fromSql(error);
        return std::nullopt;
    }
    const QSqlRecord rec = q.record();
    Due due;
    due.month = storevalue::fromStore(q.value(rec.indexOf(NewDate)), FieldType::DateTime).value<DateTime>();
    const QVariant amount = storevalue::fromStore(q.value(rec.indexOf(Summ)), FieldType::Currency);
    // A null amount becomes a default Money.
    due.amount = amount.isNull() ? Money() : amount.value<Money>();
    q.finish();
    return due;
}

AdvanceAccrual::AdvanceAccrual(Connection *connection, StoredProc *addAvans, const Due &confirmed)
    : m_connection(connection)
    , m_addAvans(addAvans)
    , m_confirmed(confirmed)
{
}

AdvanceAccrual::~AdvanceAccrual() = default;

void AdvanceAccrual::begin()
{
    // The transaction stays in m_transaction until commit or a failed step resets it.
    m_transaction = std::make_unique<WriteTransaction>(m_connection);
}

void AdvanceAccrual::check()
{
    // The advance just written is the latest one.
    std::optional<Due> written;
    {
        QSqlQuery q(m_connection->database());
        q.setForwardOnly(true);
        if (!q.exec(QString::fromLatin1(sql::LatestAvansSelect))) {
            // The error is taken before the reset, and the transaction is dropped uncommitted
            // before throwing.
            const QSqlError error = q.lastError();
            m_transaction.reset();
            throw DataError::fromSql(error);
        }
        if (q.next()) {
            const QSqlRecord rec = q.record();
            const QVariant amount = storevalue::fromStore(q.value(rec.indexOf(Summa)), FieldType::Currency);
            written = Due{storevalue::fromStore(q.value(rec.indexOf(Data)), FieldType::DateTime).value<DateTime>(),
                          amount.isNull() ? Money() : amount.value<Money>()};
        }
        const QSqlError error = q.lastError();
        q.finish();
        if (error.isValid()) {
            m_transaction.reset();
            throw DataError::fromSql(error);
        }
    }
    // Both month and amount must match: if 1200.00 was confirmed but 1350.00 was written, the
    // orders changed meanwhile, and the message names both amounts.
    if (written && *written == m_confirmed)
        return;
    m_transaction.reset();
    throw DataError(QStringLiteral("Пока начисление подтверждалось, другой пользователь изменил заказы: "
                                   "к начислению теперь %1 вместо %2. Аванс не начислен; начислите его снова.")
                        .arg(written ? dueText(*written) : QStringLiteral("ничего"), dueText(m_confirmed)));
}

void AdvanceAccrual::write()
{
    try {
        m_addAvans->execute();
    } catch (...) {
        m_transaction.reset();
        throw;
    }
}

void AdvanceAccrual::commit()
{
    if (m_transaction)
        m_transaction->commit();
    m_transaction.reset();
}

void AdvanceAccrual::run()
{
    // Write comes before check because check reads back the advance just written; commit follows
    // only when check returned.
    begin();
    write();
    check();
    commit();
}

} // namespace tarvo
