#pragma once

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "tests/common/Modal.h"
#include "tests/store/StoreFixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QList>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <memory>

// Helpers of the sales tax window tests: a store in the working folder, and
// a chain of modal windows answered one after the other.
namespace taxtest {

// A fresh store in a temporary folder made the working folder.
class Store
{
public:
    Store() : m_saved(QDir::currentPath())
    {
        if (m_store.error().isEmpty())
            QDir::setCurrent(m_store.folder());
    }
    ~Store()
    {
        if (tarvo::Connection *c = tarvo::Connection::defaultConnection())
            c->close();
        QDir::setCurrent(m_saved);
    }
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    StoreFixture &fixture() { return m_store; }
    QString error() const { return m_store.error(); }

    // Accrues the next advance due through Add_Avans; its key or -1.
    int accrue()
    {
        if (!m_store.call(QStringLiteral("Add_Avans")).isEmpty())
            return -1;
        return m_store.scalar(QStringLiteral("SELECT max(ID_AVANS) FROM AVANS")).toInt();
    }
    int advanceCount() const { return m_store.scalar(QStringLiteral("SELECT count(*) FROM AVANS")).toInt(); }

private:
    QString m_saved;
    StoreFixture m_store;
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

inline void click(QWidget *window, const char *button)
{
    QTest::mouseClick(window->findChild<QAbstractButton *>(QString::fromLatin1(button)), Qt::LeftButton);
}

// What a message box said: its name ("showMessage", "showError") and text.
struct Box
{
    QString name;
    QString text;
};

inline Step recordBox(Box *box)
{
    return [box](QWidget *w) {
        box->name = w->objectName();
        if (auto *m = qobject_cast<QMessageBox *>(w))
            box->text = m->text();
        w->close();
    };
}

} // namespace taxtest
