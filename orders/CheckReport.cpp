/*
 * Pairs the aqCheck query with the qrCheck layout: the constructor sets the query's SQL and field
 * types, open reruns the query for one order, and prepare lays out whatever rows the query holds
 * at that moment.
 */
#include "orders/CheckReport.h"

#include "data/DataSet.h"
#include "orders/CheckLayout.h"
#include "orders/OrdersFields.h"
#include "orders/OrdersSql.h"
#include "report/Paginator.h"
#include "report/RowSource.h"
#include "report/TextMeasurer.h"

namespace tarvo {

using namespace fields::orders;

CheckReport::CheckReport(QObject *parent)
    : QObject(parent)
    , m_aqCheck(new DataSet(QStringLiteral("aqCheck"), this))
    , m_layout(checkLayout())
{
    setObjectName(QStringLiteral("qrCheck"));
    m_aqCheck->setSql({QString::fromLatin1(sql::CheckSelect), QString::fromLatin1(sql::CheckWhere)});
    // The order line and distributor codes are marked read-only; the text fields get size 50
    // through the lambda below.
    FieldDef line = FieldDef::data(IdOrderLine, FieldType::Integer);
    line.readOnly = true;
    FieldDef distributor = FieldDef::data(IdDistributor, FieldType::Integer);
    distributor.readOnly = true;
    auto text = [](const QString &name) {
        FieldDef d = FieldDef::data(name, FieldType::Text);
        d.size = 50;
        return d;
    };
    m_aqCheck->setFieldDefs({
        FieldDef::data(IdOrder, FieldType::Integer),
        FieldDef::data(Date, FieldType::DateTime, QStringLiteral("dd mmm yyyy")),
        text(Fio),
        line,
        FieldDef::data(IdGood, FieldType::Integer),
        text(GoodName),
        FieldDef::data(Quantity, FieldType::Integer),
        FieldDef::data(Price, FieldType::Currency),
        FieldDef::data(Summa, FieldType::Currency),
        FieldDef::data(CheckNspSum, FieldType::Float),
        distributor,
        text(Address),
        text(Phone),
    });
}

void CheckReport::open(int idOrder)
{
    // Closing first makes the new ID_ORDER take effect even when the query was already open.
    m_aqCheck->close();
    m_aqCheck->setParam(IdOrder, idOrder);
    m_aqCheck->open();
}

void CheckReport::close()
{
    m_aqCheck->close();
}

report::PreparedDocument CheckReport::prepare() const
{
    // rows and env live only for this call, and env holds the address of rows, so the paginator
    // runs to completion before either is destroyed.
    const report::DataSetRows rows(*m_aqCheck);
    report::Env env;
    env.sources.insert(m_aqCheck->objectName(), &rows);
    report::TextMeasurer measurer;
    return report::Paginator::run(m_layout, env, measurer);
}

} // namespace tarvo
