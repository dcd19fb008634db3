/*
 * A modal QDialog base for the program's windows. The constructor fixes the name, the caption and
 * the designed outer size through OuterSize, and showModal centres the window and runs exec.
 * showEvent emits showing and then moves the focus to the first tab-order control. done emits
 * closing before the dialog hides, and keyPressEvent lets a subclass keep the window open on Esc
 * through two virtual hooks.
 */
#include "ui/Form.h"

#include "ui/Guard.h"
#include "ui/OuterSize.h"

#include <QKeyEvent>
#include <QShowEvent>

namespace tarvo::ui {

Form::Form(const QString &objectName, const QString &caption, int width, int height, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_outerSize = new OuterSize(this, QSize(width, height), true);
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

QSize Form::outerSize() const
{
    return m_outerSize->outerSize();
}

int Form::showModal()
{
    // The window is centred before every modal run, so a window reused between showings is placed
    // afresh each time.
    m_outerSize->centre();
    return exec();
}

void Form::done(int result)
{
    // closing is emitted before QDialog::done hides the window, so its handlers still see the
    // window shown with its contents.
    Q_EMIT closing();
    QDialog::done(result);
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window;
    // only a show started by the program emits showing and resets the focus.
    if (!event->spontaneous()) {
        Q_EMIT showing();
        focusFirstControl();
    }
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // Only a bare Esc is handled; the keypad flag is masked out so that it does not count as a
    // modifier.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A failing cancel keeps the window open with what it holds.
        bool keep = true;
        // If the guarded call throws, keep stays true and the window stays open. Otherwise a
        // pending edit that was given up, or unsaved input, keeps the window open.
        guard([&] { keep = cancelPendingInput() || holdsUnsavedInput(); });
        if (keep) {
            event->accept();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

QWidget *Form::firstControl() const
{
    // The focus chain is a ring that leads back to the form itself; the walk stops there, or at
    // null, after one round.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // isAncestorOf skips widgets of other windows that share the chain; a candidate must also
        // be shown within the form, be enabled and accept Tab focus.
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    }
    return nullptr;
}

void Form::focusFirstControl()
{
    // The focus mark shows as after a Tab: the user sees where typing goes.
    setAttribute(Qt::WA_KeyboardFocusChange, true);
    if (QWidget *first = firstControl())
        first->setFocus(Qt::TabFocusReason);
}

} // namespace tarvo::ui
