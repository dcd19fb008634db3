#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace tarvo {

class Connection;
class TfmMainMenu;

// The program's windows, data module and report holders: each created once,
// in the fixed order, and destroyed at exit in the reverse order. Creating
// them contacts no data store. The shell hands each window the windows and
// report holders it uses; no window looks another up.
class Shell
{
public:
    // `storeLocation`: the store the program works on.
    explicit Shell(const QString &storeLocation);
    ~Shell();

    TfmMainMenu *mainWindow() const { return m_main; }
    // The data module's connection to the store.
    Connection *connection() const { return m_connection; }
    // Every instance in creation order.
    QList<QObject *> instances() const;

private:
    std::vector<std::unique_ptr<QObject>> m_instances;
    TfmMainMenu *m_main = nullptr;
    Connection *m_connection = nullptr;
};

} // namespace tarvo
