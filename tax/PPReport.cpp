/*
 * Sets up the two queries and the layout of the payment order, and paginates them when asked. The
 * advance query takes its ID either from a linked master list or from a parameter, and each setter
 * replaces the other. open() and close() act on aqPP first, then aqSetup.
 */
#include "tax/PPReport.h"

#include "data/DataSet.h"
#include "report/Paginator.h"
#include "report/RowSource.h"
#include "report/TextMeasurer.h"
#include "tax/PPLayout.h"
#include "tax/TaxFields.h"
#include "tax/TaxSql.h"

namespace tarvo {

using namespace fields::tax;

PPReport::PPReport(QObject *parent)
    : QObject(parent)
    , m_aqPP(new DataSet(QStringLiteral("aqPP"), this))
    , m_aqSetup(new DataSet(QStringLiteral("aqSetup"), this))
    , m_layout(ppLayout())
{
    setObjectName(QStringLiteral("qrPP"));
    m_aqPP->setSql({QString::fromLatin1(sql::PaymentOrderAvansSelect), QString::fromLatin1(sql::PaymentOrderAvansWhere)});
    FieldDef id = FieldDef::data(IdAvans, FieldType::Integer);
    // The ID only selects the advance and is never edited through this query.
    id.readOnly = true;
    m_aqPP->setFieldDefs({
        id,
        FieldDef::data(Data, FieldType::DateTime, QStringLiteral("mmmm yyyy года.")),
        FieldDef::data(Summa, FieldType::Currency, QStringLiteral("#.00")),
    });

    m_aqSetup->setSql({QString::fromLatin1(sql::PaymentOrderSetupSelect),
                       QString::fromLatin1(sql::PaymentOrderSetupSecondLine)});
    // Rate comes first, then fifteen text fields, each 50 characters wide.
    QList<FieldDef> setup{FieldDef::data(Rate, FieldType::Currency)};
    for (const char *name : {"OurName", "OurINN", "OurBank", "OurBIK", "OurKorrSch", "OurRs", "OurFIO", "OurTel",
                             "OurIMNS", "MNSINN", "MNSBank", "MNSBIK", "MNSKorrSch", "MNSRs", "MNSNAME"}) {
        FieldDef d = FieldDef::data(QString::fromLatin1(name), FieldType::Text);
        d.size = 50;
        setup << d;
    }
    m_aqSetup->setFieldDefs(setup);
}

void PPReport::linkAdvanceList(DataSet *advances)
{
    m_aqPP->setMaster(advances);
}

void PPReport::setAdvanceId(int idAvans)
{
    // The master is dropped first so that a linked list cannot override the ID given here.
    m_aqPP->setMaster(nullptr);
    m_aqPP->setParam(IdAvans, idAvans);
}

void PPReport::open()
{
    m_aqPP->open();
    m_aqSetup->open();
}

void PPReport::close()
{
    m_aqPP->close();
    m_aqSetup->close();
}

report::PreparedDocument PPReport::prepare(const DateTime &today) const
{
    const report::DataSetRows pp(*m_aqPP);
    const report::DataSetRows setup(*m_aqSetup);
    report::Env env;
    // Sources are keyed by object name, which must match the names the layout's fields use; the
    // row wrappers can be locals because run() returns the finished document before they go out of
    // scope.
    env.sources.insert(m_aqPP->objectName(), &pp);
    env.sources.insert(m_aqSetup->objectName(), &setup);
    env.today = today;
    report::TextMeasurer measurer;
    return report::Paginator::run(m_layout, env, measurer);
}

} // namespace tarvo
