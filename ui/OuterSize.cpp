#include "ui/OuterSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace tarvo::ui {

OuterSize::OuterSize(QWidget *window, QSize outer, bool centred)
    : QObject(window)
    , m_window(window)
    , m_outer(outer)
    , m_centred(centred)
{
    setObjectName(QStringLiteral("outerSize"));
    m_window->resize(m_outer);
    m_window->installEventFilter(this);
}

QMargins OuterSize::currentFrame() const
{
    const QWindow *handle = m_window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QSize OuterSize::clientSize() const
{
    const QMargins frame = currentFrame();
    return m_outer.shrunkBy(frame).expandedTo(QSize(1, 1));
}

void OuterSize::centre()
{
    const QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect outer(QPoint(0, 0), m_window->size().grownBy(currentFrame()));
    outer.moveCenter(screen->availableGeometry().center());
    // move() places the frame's top-left corner.
    m_window->move(outer.topLeft());
}

void OuterSize::fit()
{
    const QMargins frame = currentFrame();
    // A window once framed keeps its frame: no frame for a moment (while it
    // is shown again, before the window manager took it back) changes nothing.
    if (frame == m_fitted || m_fitting || (frame.isNull() && !m_fitted.isNull()))
        return;
    m_fitting = true;
    m_fitted = frame;
    m_window->resize(clientSize());
    if (m_centred)
        centre();
    m_fitting = false;
}

bool OuterSize::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        // The window manager frames a window after it is shown; the window
        // then moves (its client area sits inside the frame) or is activated.
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            fit();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tarvo::ui
