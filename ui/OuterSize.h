#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

class QWidget;

namespace tarvo::ui {

// Keeps a top-level window at its designed outer size: the frame and the
// caption a window manager draws around it are part of the size, as the
// windows were designed. Until the window manager has framed the window
// (and wherever none draws a frame) the client area takes the whole size;
// once the frame is known the client area shrinks by it. A window that
// asked to be centred is centred again by its outer rectangle then.
class OuterSize : public QObject
{
    Q_OBJECT
public:
    OuterSize(QWidget *window, QSize outer, bool centred);

    QSize outerSize() const { return m_outer; }
    // The client size that gives the outer size with the frame known now.
    QSize clientSize() const;
    // Centres the window's outer rectangle on the screen it is on.
    void centre();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMargins currentFrame() const;
    void fit();

    QWidget *m_window;
    QSize m_outer;
    bool m_centred;
    QMargins m_fitted;       // the frame the client size was last fitted to
    bool m_fitting = false;
};

} // namespace tarvo::ui
