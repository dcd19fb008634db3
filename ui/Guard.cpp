/*
 * Error reporting for the UI: every path ends in showErrorBox, either at once, after the current
 * event through a zero timer tied to a context, or for an exception caught by guard.
 */
#include "ui/Guard.h"

#include "data/DataError.h"
#include "data/ErrorMessage.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <exception>

namespace tarvo::ui {

void showErrorBox(const QString &message)
{
    // Prefers an open modal dialog so the box stays above it; the active window may be none.
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    showError(parent, message);
}

void showErrorBoxLater(const QObject *context, const QString &message)
{
    QTimer::singleShot(0, context, [message] { showErrorBox(message); });
}

void showCurrentException()
{
    showErrorBox(currentErrorMessage());
}

bool guard(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        showCurrentException();
    }
    return false;
}

void callGuardedLater(const QObject *context, const std::function<void()> &handler)
{
    QTimer::singleShot(0, context, [handler] { guard(handler); });
}

} // namespace tarvo::ui
