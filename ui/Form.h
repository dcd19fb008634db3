#pragma once

#include <QDialog>

namespace tarvo::ui {

class OuterSize;

// A window of the program: created once, hidden between showings, shown
// modally. It emits showing() on every showing and closing() whenever it
// closes, by a button or by its close box; a window connects its handlers
// FormShow() and FormClose() to them with ui::connectGuarded, as it connects
// every other handler, so an error in either is shown in the error box and
// the window is still shown.
//
// The designed width and height are the window's outer size, frame and
// caption included. Every showing starts with the keyboard focus on the
// first control of the tab order, with the focus mark visible, whichever
// control had the focus when the window was last closed.
//
// Esc closes a dialog as Cancel. A working window that edits in place says
// what it holds through cancelPendingInput() and holdsUnsavedInput(): Esc
// then gives up the pending edit only and the window stays open, and it
// never closes on Esc while it holds input that is not saved.
class Form : public QDialog
{
    Q_OBJECT
public:
    Form(const QString &objectName, const QString &caption, int width, int height,
         QWidget *parent = nullptr);

    // Shows the window modally and returns its result when it closes.
    int showModal();
    void done(int result) override;

    // The designed outer size.
    QSize outerSize() const;
    // The first control of the tab order that can take the focus now; null
    // when there is none.
    QWidget *firstControl() const;

Q_SIGNALS:
    // The window is being shown (after Qt's own show handling, before the
    // focus goes to the first control) / is closing (before it hides).
    void showing();
    void closing();

protected:
    // Gives up the edit pending in the window (a cell or a line being
    // edited); true when there was one, and Esc then ends there.
    virtual bool cancelPendingInput() { return false; }
    // True while the window holds input not yet saved.
    virtual bool holdsUnsavedInput() const { return false; }
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusFirstControl();

    OuterSize *m_outerSize;
};

} // namespace tarvo::ui
