#include "ui/StoreFollower.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tarvo::ui {

StoreFollower::StoreFollower(QWidget *window, std::function<void()> renew)
    : QObject(window)
    , m_window(window)
    , m_renew(std::move(renew))
{
    setObjectName(QStringLiteral("StoreFollower"));
    m_timer.setInterval(IdleInterval);
    connect(&m_timer, &QTimer::timeout, this, &StoreFollower::renewWhenIdle);
    m_window->installEventFilter(this);
}

bool StoreFollower::isIdle() const
{
    if (!m_window->isVisible() || QApplication::activePopupWidget()
        || QApplication::mouseButtons() != Qt::NoButton)
        return false;
    // A dialog or a message over the window: its command is still running.
    const QWidget *modal = QApplication::activeModalWidget();
    return !modal || modal == m_window;
}

void StoreFollower::renewWhenIdle()
{
    if (m_renewing || !isIdle())
        return;
    m_renewing = true;
    try {
        m_renew();
    } catch (...) {
        // Told by the next command (see the class comment).
    }
    m_renewing = false;
}

bool StoreFollower::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
            // The showing reads what the window shows.
            m_left = false;
            m_timer.start();
            break;
        case QEvent::Hide:
            m_timer.stop();
            break;
        case QEvent::WindowDeactivate:
            m_left = true;
            break;
        case QEvent::WindowActivate:
            // The focus back after it had left the window; once the
            // activation is handled: a dialog closing hands the focus back
            // before its command has finished.
            if (m_left)
                QTimer::singleShot(0, this, &StoreFollower::renewWhenIdle);
            m_left = false;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvo::ui
