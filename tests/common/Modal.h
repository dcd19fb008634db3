#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tarvo::test {

// Waits (from a timer, while a modal loop runs) for a modal widget other than
// `except` to appear, then hands it to `answer`, which must close it. Record
// what you need inside `answer` and assert after the modal loop returned:
// a failed assert inside the timer would leave the loop hanging.
inline void whenModal(std::function<void(QWidget *)> answer, QWidget *except = nullptr,
                      int timeoutMs = 60000)
{
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QPointer<QWidget> skip(except);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, answer, skip, timeoutMs] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w != skip.data() && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            answer(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            // Nothing appeared: close whatever modal is up so the test ends.
            if (QWidget *top = QApplication::activeModalWidget())
                top->close();
        }
    });
    timer->start(20);
}

// Answers the modal windows that come up while a command runs, in turn: each
// step names the window it expects (its objectName) and gets it to look at
// and close. A window that is not the expected one is noted and closed
// (rejected), so the command still ends; so is every modal window once the
// steps are used up or time has run out. A window is answered once it is the
// active window. Look at the result after the
// command returned: an assert inside a step would leave a modal loop hanging.
struct ModalStep
{
    QString window;
    std::function<void(QWidget *)> answer;
};

struct ModalRun
{
    bool finished = false;     // every step was answered
    QStringList unexpected;    // windows that came up out of turn, "objectName: text"
};

inline void closeModal(QWidget *w)
{
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->reject();
    else
        w->close();
}

// Runs `command` (which brings up modal windows) with the steps answering
// them; `owner` is the window the command runs in, itself modal, never
// answered.
inline ModalRun runWithModals(QWidget *owner, const QList<ModalStep> &steps,
                              const std::function<void()> &command, int timeoutMs = 15000)
{
    ModalRun run;
    qsizetype next = 0;
    QPointer<QWidget> skip(owner);
    QElapsedTimer clock;
    clock.start();
    bool answering = false;
    QPointer<QWidget> waiting;
    QElapsedTimer waitingSince;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        // A step that runs an event loop of its own is not interrupted.
        if (answering || !w || w == skip.data() || !w->isVisible())
            return;
        const bool timedOut = clock.elapsed() > timeoutMs;
        // Answered once it is the active window, as the keyboard would reach
        // it; a window that comes back after a box may need to be asked to.
        if (!w->isActiveWindow() && !timedOut) {
            if (waiting != w) {
                waiting = w;
                waitingSince.start();
            }
            w->activateWindow();
            if (waitingSince.elapsed() < 2000)
                return;
        }
        waiting = nullptr;
        if (next < steps.size() && !timedOut && w->objectName() == steps.at(next).window) {
            const ModalStep &step = steps.at(next++);
            answering = true;
            step.answer(w);
            answering = false;
            return;
        }
        QString text;
        if (auto *box = qobject_cast<QMessageBox *>(w))
            text = box->text();
        run.unexpected << w->objectName() + QStringLiteral(": ") + text;
        closeModal(w);
    });
    timer.start(20);
    command();
    timer.stop();
    run.finished = next == steps.size();
    return run;
}

// The text of a message box.
inline QString boxText(QWidget *w)
{
    auto *box = qobject_cast<QMessageBox *>(w);
    return box ? box->text() : QString();
}

// Clicks a message box's button: QMessageBox::Yes, No or Ok.
inline void clickBox(QWidget *w, QMessageBox::StandardButton which)
{
    auto *box = qobject_cast<QMessageBox *>(w);
    if (box && box->button(which))
        box->button(which)->click();
    else
        closeModal(w);
}

// What a message box showed: its name ("showMessage", "showError",
// "askYesNo") and its text; empty when none came.
struct SeenBox
{
    QString name;
    QString text;
};

// An answer to a modal window that records it as a box and closes it.
inline std::function<void(QWidget *)> recordBox(SeenBox *seen)
{
    return [seen](QWidget *w) {
        seen->name = w->objectName();
        seen->text = boxText(w);
        w->close();
    };
}

} // namespace tarvo::test
