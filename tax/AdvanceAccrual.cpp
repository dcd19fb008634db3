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
    m_transaction = std::make_unique<WriteTransaction>(m_connection);
}

void AdvanceAccrual::check()
{
    const std::optional<Due> now = readDue(m_connection);
    // Nothing due any more: Add_Avans refuses with the store's own message.
    if (!now || *now == m_confirmed)
        return;
    m_transaction.reset();
    throw DataError(QStringLiteral("Пока начисление подтверждалось, другой пользователь изменил заказы: "
                                   "к начислению теперь %1 вместо %2. Аванс не начислен; начислите его снова.")
                        .arg(dueText(*now), dueText(m_confirmed)));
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
    begin();
    check();
    write();
    commit();
}

} // namespace tarvo
