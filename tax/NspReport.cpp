/*
 * Holds the three queries behind the sales-tax return and turns them into a prepared document.
 * open() binds the period's first and last days to the advances and sums queries, then opens all
 * three. prepare() wraps each query as a row source and adds the period's name as a one-row source
 * named aqPeriods. It also passes the two balance amounts, and which one prints, to the layout as
 * expressions and switches before paginating. balance() and prepare() read whatever open() left,
 * and close() closes all three queries.
 */
#include "tax/NspReport.h"

#include "data/DataSet.h"
#include "report/Paginator.h"
#include "report/RowSource.h"
#include "report/TextMeasurer.h"
#include "tax/NspLayout.h"
#include "tax/TaxFields.h"
#include "tax/TaxSql.h"

namespace tarvo {

using namespace fields::tax;

namespace {

// A text field with an explicit size, used for the setup columns and the period name.
FieldDef text(const QString &name, int size)
{
    FieldDef d = FieldDef::data(name, FieldType::Text);
    d.size = size;
    return d;
}

// A closed query, a query with no row, or a null field each give nullopt, which Balance::of counts
// as 0.
std::optional<Money> sumOf(const DataSet *ds, const QString &field)
{
    if (!ds->isActive() || ds->isEmpty() || ds->isNull(field))
        return std::nullopt;
    return ds->asMoney(field);
}

// A day as the store's date-time parameter; null for no day.
QVariant day(const QDate &date)
{
    // An invalid date, such as a default QDate, binds a null parameter.
    return date.isValid() ? QVariant::fromValue(DateTime::fromDate(date)) : QVariant();
}

QDate dateOf(const DataSet &ds, const QString &field)
{
    const std::optional<DateTime> value = ds.asDateTime(field);
    // A null date-time gives an invalid QDate, which day() later binds as null.
    return value ? value->date() : QDate();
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
    m_aqSetup->setFieldDefs({text(OurImns, 50), text(OurFio, 50), text(OurTel, 50),
                             text(Name, 255), text(NspVal, 255)});

    m_aqAvans->setSql({QString::fromLatin1(sql::ReturnAvansSelect), QString::fromLatin1(sql::ReturnAvansWhere)});
    m_aqAvans->setFieldDefs({FieldDef::data(Avans, FieldType::Currency)});

    m_aqNsp->setSql({QString::fromLatin1(sql::ReturnNspSelect), QString::fromLatin1(sql::ReturnNspFrom),
                     QString::fromLatin1(sql::ReturnNspWhere)});
    const QString hash00 = QStringLiteral("#.00");
    m_aqNsp->setFieldDefs({FieldDef::data(SumTotal, FieldType::Currency, hash00),
                           FieldDef::data(SumNoNsp, FieldType::Currency, hash00),
                           FieldDef::data(SumNspNsp, FieldType::Currency, hash00),
                           FieldDef::data(SumNsp, FieldType::Currency, hash00)});
}

void NspReport::setUpPeriodList(DataSet *periods)
{
    periods->setSql({QString::fromLatin1(sql::PeriodsSelect)});
    periods->setFieldDefs({text(PeriodName, 255), FieldDef::data(Start, FieldType::DateTime),
                           FieldDef::data(Finish, FieldType::DateTime)});
}

std::optional<Period> NspReport::currentPeriod(const DataSet &periods)
{
    // A closed list, or one with no current row (row() < 0), has no period to print.
    if (!periods.isActive() || periods.row() < 0)
        return std::nullopt;
    return Period{periods.asString(PeriodName), dateOf(periods, Start), dateOf(periods, Finish)};
}

void NspReport::open(const Period &period)
{
    // Kept so that prepare() can print the period's name.
    m_period = period;
    // The names compare without regard to case: Start is aqAvans's :start.
    for (DataSet *query : {m_aqAvans, m_aqNsp}) {
        query->setParam(Start, day(period.first));
        query->setParam(Finish, day(period.last));
    }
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
    // The tax due comes from aqNsp's SumNsp and the advances from aqAvans's Avans.
    return Balance::of(sumOf(m_aqNsp, SumNsp), sumOf(m_aqAvans, Avans));
}

report::PreparedDocument NspReport::prepare() const
{
    // The Env stores the addresses of these locals, so they must outlive Paginator::run. They do,
    // because the run happens within this function.
    const report::DataSetRows setup(*m_aqSetup);
    const report::DataSetRows avans(*m_aqAvans);
    const report::DataSetRows nsp(*m_aqNsp);
    // The period's name prints from a row of its own.
    const report::VectorRows period({PeriodName}, {{m_period.name}});
    report::Env env;
    env.sources.insert(m_aqSetup->objectName(), &setup);
    env.sources.insert(m_aqAvans->objectName(), &avans);
    env.sources.insert(m_aqNsp->objectName(), &nsp);
    env.sources.insert(QStringLiteral("aqPeriods"), &period);
    const Balance b = balance();
    env.expressions.insert(QStringLiteral("Doplata"), b.doplata);
    env.expressions.insert(QStringLiteral("Zachet"), b.zachet);
    // Both switches come from one Balance, where zachetPrints is the negation of doplataPrints, so
    // exactly one of the two amounts prints.
    env.switches.insert(QStringLiteral("Doplata"), b.doplataPrints);
    env.switches.insert(QStringLiteral("Zachet"), b.zachetPrints);
    report::TextMeasurer measurer;
    return report::Paginator::run(m_layout, env, measurer);
}

} // namespace tarvo
