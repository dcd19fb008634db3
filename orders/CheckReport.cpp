#include "orders/CheckReport.h"

#include "data/DataSet.h"
#include "orders/CheckLayout.h"
#include "orders/OrdersSql.h"
#include "report/Paginator.h"
#include "report/RowSource.h"
#include "report/TextMeasurer.h"

namespace tarvo {

CheckReport::CheckReport(QObject *parent)
    : QObject(parent)
    , m_aqCheck(new DataSet(QStringLiteral("aqCheck"), this))
    , m_layout(checkLayout())
{
    setObjectName(QStringLiteral("qrCheck"));
    m_aqCheck->setSql({QString::fromLatin1(sql::CheckSelect), QString::fromLatin1(sql::CheckWhere)});
    FieldDef line = FieldDef::data(QStringLiteral("ID_ORDER_LINE"), FieldType::Integer);
    line.readOnly = true;
    FieldDef distributor = FieldDef::data(QStringLiteral("ID_DISTRIBUTOR"), FieldType::Integer);
    distributor.readOnly = true;
    auto text = [](const char *name) {
        FieldDef d = FieldDef::data(QString::fromLatin1(name), FieldType::Text);
        d.size = 50;
        return d;
    };
    m_aqCheck->setFieldDefs({
        FieldDef::data(QStringLiteral("ID_ORDER"), FieldType::Integer),
        FieldDef::data(QStringLiteral("DATE"), FieldType::DateTime, QStringLiteral("dd mmm yyyy")),
        text("FIO"),
        line,
        FieldDef::data(QStringLiteral("ID_GOOD"), FieldType::Integer),
        text("GOOD_NAME"),
        FieldDef::data(QStringLiteral("QUANTITY"), FieldType::Integer),
        FieldDef::data(QStringLiteral("PRICE"), FieldType::Currency),
        FieldDef::data(QStringLiteral("SUMMA"), FieldType::Currency),
        FieldDef::data(QStringLiteral("NsP_Sum"), FieldType::Float),
        distributor,
        text("ADDRESS"),
        text("PHONE"),
    });
}

void CheckReport::open(int idOrder)
{
    m_aqCheck->close();
    m_aqCheck->setParam(QStringLiteral("ID_ORDER"), idOrder);
    m_aqCheck->open();
}

void CheckReport::close()
{
    m_aqCheck->close();
}

report::PreparedDocument CheckReport::prepare() const
{
    const report::DataSetRows rows(*m_aqCheck);
    report::Env env;
    env.sources.insert(m_aqCheck->objectName(), &rows);
    report::TextMeasurer measurer;
    return report::Paginator::run(m_layout, env, measurer);
}

} // namespace tarvo
