#pragma once

#include "tests/common/Gui.h"
#include "tests/common/Modal.h"
#include "tests/common/WindowWorld.h"

#include <QList>

#include <functional>

// Helpers of the sales tax window tests: a store in the working folder, and
// a chain of modal windows answered one after the other.
namespace taxtest {

// A fresh store in a temporary folder made the working folder.
class Store : public tarvo::test::StoreFolder
{
public:
    StoreFixture &fixture() { return store; }
    QString error() const { return store.error(); }
    int advanceCount() const { return store.scalar(QStringLiteral("SELECT count(*) FROM AVANS")).toInt(); }
};

using Step = std::function<void(QWidget *)>;

// Answers the modal windows that come up one after the other, each with its
// step: a step may open the next window (a click), which the next step then
// answers; when it returns, the step after that answers whatever window is
// modal then. Steps must close their window or leave it to a later step.
// Record inside a step, assert after the outermost modal loop returned.
inline void chain(QList<Step> steps, QWidget *except = nullptr)
{
    if (steps.isEmpty())
        return;
    Step first = steps.takeFirst();
    tarvo::test::whenModal(
        [first, steps](QWidget *w) {
            chain(steps, w);
            first(w);
        },
        except);
}

} // namespace taxtest
