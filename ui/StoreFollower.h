#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace tarvo::ui {

// Keeps a window's lists and figures what the store holds while it is shown:
// runs the window's renewal when the window regains the focus and from a
// quiet timer while it is idle. The renewal itself reads only when the
// store's change stamp moved (DataSet::renew), so a tick with nobody else
// writing costs one cheap pragma. The window is idle when it is shown, no
// dialog, message or popup stands over it and no mouse button is held; the
// renewal leaves pending input alone itself (DataSet::renew never drops an
// edit). A renewal that fails is dropped silently: the store's trouble is
// told by the next command the user gives, not by a box popping up from a
// timer every few seconds.
class StoreFollower : public QObject
{
    Q_OBJECT
public:
    // The timer's interval while the window is idle.
    static constexpr int IdleInterval = 2000;

    StoreFollower(QWidget *window, std::function<void()> renew);

    // Runs the renewal now when the window is idle.
    void renewWhenIdle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isIdle() const;

    QWidget *m_window;
    std::function<void()> m_renew;
    QTimer m_timer;
    bool m_renewing = false;
    bool m_left = false;   // the focus left the window since it was shown
};

} // namespace tarvo::ui
