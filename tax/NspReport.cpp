#include "tax/NspReport.h"

#include "data/DataSet.h"
#include "report/Paginator.h"
#include "report/RowSource.h"
#include "report/TextMeasurer.h"
#include "tax/NspLayout.h"
#include "tax/TaxSql.h"

namespace tarvo {

namespace {

FieldDef text(const char *name, int size)
{
    FieldDef d = FieldDef::data(QString::fromLatin1(name), FieldType::Text);
    d.size = size;
    return d;
}

std::optional<Money> sumOf(const DataSet *ds, const QString &field)
{
    if (!ds->isActive() || ds->isEmpty() || ds->isNull(field))
        return std::nullopt;
    return ds->asMoney(field);
}

} // namespace

NspReport::NspReport(QObject *parent)
    : QObject(parent)
    , m_aqSetup(new DataSet(QStringLiteral("aqSetup"), this))
    , m_aqAvans(new DataSet(QStringLiteral("aqAvans"), this))
    , m_aqNsp(new DataSet(QStringLiteral("aqNsp"), this))
    , m_layout(nspLayout())
{
    setObjectName(QStringLiteral("qrNsp"));
    m_aqSetup->setSql({QString::fromLatin1(sql::ReturnSetupSelect)});
    m_aqSetup->setFieldDefs({text("OurIMNS", 50), text("OURFIO", 50), text("OurTel", 50), text("Name", 255),
                             text("NspVal", 255)});

    m_aqAvans->setSql({QString::fromLatin1(sql::ReturnAvansSelect), QString::fromLatin1(sql::ReturnAvansWhere)});
    m_aqAvans->setFieldDefs({FieldDef::data(QStringLiteral("Avans"), FieldType::Currency)});

    m_aqNsp->setSql({QString::fromLatin1(sql::ReturnNspSelect), QString::fromLatin1(sql::ReturnNspFrom),
                     QString::fromLatin1(sql::ReturnNspWhere)});
    const QString hash00 = QStringLiteral("#.00");
    m_aqNsp->setFieldDefs({FieldDef::data(QStringLiteral("SumTotal"), FieldType::Currency, hash00),
                           FieldDef::data(QStringLiteral("SumNoNsp"), FieldType::Currency, hash00),
                           FieldDef::data(QStringLiteral("SumNspNsp"), FieldType::Currency, hash00),
                           FieldDef::data(QStringLiteral("SumNsp"), FieldType::Currency, hash00)});
}

void NspReport::setUpPeriodList(DataSet *periods)
{
    periods->setSql({QString::fromLatin1(sql::PeriodsSelect)});
    periods->setFieldDefs({text("Period", 255), FieldDef::data(QStringLiteral("Start"), FieldType::DateTime),
                           FieldDef::data(QStringLiteral("Finish"), FieldType::DateTime)});
}

void NspReport::linkPeriodList(DataSet *periods)
{
    m_periods = periods;
    m_aqAvans->setMaster(periods);
    m_aqNsp->setMaster(periods);
}

void NspReport::open()
{
    m_aqSetup->open();
    m_aqAvans->open();
    m_aqNsp->open();
}

void NspReport::close()
{
    m_aqSetup->close();
    m_aqAvans->close();
    m_aqNsp->close();
}

Balance NspReport::balance() const
{
    return Balance::of(sumOf(m_aqNsp, QStringLiteral("SumNsp")), sumOf(m_aqAvans, QStringLiteral("Avans")));
}

report::PreparedDocument NspReport::prepare() const
{
    const report::DataSetRows setup(*m_aqSetup);
    const report::DataSetRows avans(*m_aqAvans);
    const report::DataSetRows nsp(*m_aqNsp);
    const report::VectorRows noPeriod;
    const report::DataSetRows periods(m_periods ? *m_periods : *m_aqSetup);
    report::Env env;
    env.sources.insert(m_aqSetup->objectName(), &setup);
    env.sources.insert(m_aqAvans->objectName(), &avans);
    env.sources.insert(m_aqNsp->objectName(), &nsp);
    env.sources.insert(QStringLiteral("aqPeriods"), m_periods ? static_cast<const report::RowSource *>(&periods)
                                                              : &noPeriod);
    const Balance b = balance();
    env.expressions.insert(QStringLiteral("Doplata"), b.doplata);
    env.expressions.insert(QStringLiteral("Zachet"), b.zachet);
    env.switches.insert(QStringLiteral("Doplata"), b.doplataPrints);
    env.switches.insert(QStringLiteral("Zachet"), b.zachetPrints);
    report::TextMeasurer measurer;
    return report::Paginator::run(m_layout, env, measurer);
}

} // namespace tarvo
