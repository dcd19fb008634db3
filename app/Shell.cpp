/*
 * Shell owns the main window, the other windows, the data module and the report holders as
 * unique_ptrs in m_instances, in the order they are created. The data module's connection is given
 * the expected store identity and the upgrade routine right after it is made, before anything
 * reads through it. Once everything exists, the constructor hands each window, through setters,
 * the windows and report holders it uses, and gives the main window its Windows set last. The
 * destructor takes the instances out from the back, so each one is destroyed before everything
 * that was created before it.
 */
#include "app/Shell.h"

#include "app/MainUnit.h"
#include "data/Connection.h"
#include "data/DMUnit.h"
#include "directories/DistrbutorEditUnit.h"
#include "directories/GoodEditUnit.h"
#include "directories/SpDistributorUnit.h"
#include "directories/SpGoodUnit.h"
#include "orders/OrderEditUnit.h"
#include "orders/OrderLineUnit.h"
#include "orders/OrderUnit.h"
#include "orders/RepDistributorCheck.h"
#include "planning/ExcelUnit.h"
#include "setup/SetupUnit.h"
#include "store/Store.h"
#include "tax/AddAvansUnit.h"
#include "tax/AvansUnit.h"
#include "tax/DelAvansUnit.h"
#include "tax/PPRepUnit.h"
#include "tax/PeriodsUnit.h"
#include "tax/RepNspUnit.h"

namespace tarvo {

namespace {

// Keeps `window` among the shell's instances and hands back its pointer.
template <class T>
T *keep(std::vector<std::unique_ptr<QObject>> &instances, std::unique_ptr<T> window)
{
    // The raw pointer is taken before ownership moves into the vector; it stays valid for as long
    // as the shell lives.
    T *p = window.get();
    instances.push_back(std::move(window));
    return p;
}

} // namespace

Shell::Shell(const QString &storeLocation)
{
    auto &all = m_instances;
    // Created first, so the main window is destroyed last.
    m_main = keep(all, std::make_unique<TfmMainMenu>());
    auto *distributors = keep(all, std::make_unique<TfmDistributorList>());
    // The data module is built on the store location; its connection is kept in m_connection so
    // main can still ask for the store's location after the event loop has ended.
    auto *dm = keep(all, std::make_unique<TDM>(storeLocation));
    m_connection = dm->ADO();
    // Only this program's store, of a version it knows, is opened.
    dm->ADO()->setExpectedIdentity(store::applicationId(), store::schemaVersion());
    // An older store of this program is brought up to date when it is opened.
    dm->ADO()->setUpgrade(&store::upgrade);
    auto *distributorEdit = keep(all, std::make_unique<TfmDistributorEdit>());
    auto *goods = keep(all, std::make_unique<TfmGoodsList>());
    auto *goodEdit = keep(all, std::make_unique<TfmGoodEdit>());
    auto *orders = keep(all, std::make_unique<TfmOrders>());
    auto *check = keep(all, std::make_unique<TfmCheck>());
    auto *orderEdit = keep(all, std::make_unique<TfmOrderEdit>());
    // Kept only so that it exists for the shell's lifetime; no other instance is handed its
    // pointer here.
    keep(all, std::make_unique<TfmOrderLine>());
    auto *setup = keep(all, std::make_unique<TfmSetup>());
    auto *avans = keep(all, std::make_unique<TfmAvans>());
    auto *addAvans = keep(all, std::make_unique<TfmAddAvans>());
    auto *delAvans = keep(all, std::make_unique<TfmDelAvans>());
    auto *paymentOrder = keep(all, std::make_unique<TrepPP>());
    auto *periods = keep(all, std::make_unique<TfmPeriods>());
    auto *taxReturn = keep(all, std::make_unique<TRepNsp>());
    auto *planning = keep(all, std::make_unique<TfmOle>());

    // Each window is handed the windows it opens and the reports it prints.
    distributors->setEditDialog(distributorEdit);
    goods->setEditDialog(goodEdit);
    orders->setOrderEdit(orderEdit);
    orders->setCheck(check);
    avans->setAddAvans(addAvans);
    avans->setDelAvans(delAvans);
    avans->setPaymentOrder(paymentOrder);
    // The values follow the field order of Windows: distributors, goods, setup, orders, avans,
    // periods, taxReturn, planning, then the connection.
    m_main->setWindows({distributors, goods, setup, orders, avans, periods, taxReturn, planning, dm->ADO()});
}

Shell::~Shell()
{
    // The explicit pop_back loop fixes the reverse creation order, which letting the vector
    // destroy its elements would not guarantee.
    while (!m_instances.empty())
        m_instances.pop_back();
}

QList<QObject *> Shell::instances() const
{
    // Each pointer is still owned by the shell; the list only lends them out.
    QList<QObject *> out;
    for (const auto &p : m_instances)
        out << p.get();
    return out;
}

} // namespace tarvo
