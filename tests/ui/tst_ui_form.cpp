// A program window: its designed size is the outer one, frame included, and
// every showing starts on the first control that can take the focus.
#include "tests/common/TestMain.h"
#include "tests/common/Modal.h"
#include "ui/Form.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace tarvo;
using namespace tarvo::ui;

namespace {

// The designed size 420×310 is passed as the outer size. The three edits are created in the order
// edFirst, edSecond, edThird, which is also their tab order.
class Window : public Form
{
public:
    Window()
        : Form(QStringLiteral("fmWindow"), QStringLiteral("Окно"), 420, 310)
    {
        auto *layout = new QVBoxLayout(this);
        for (const char *name : {"edFirst", "edSecond", "edThird"}) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(QString::fromLatin1(name));
            layout->addWidget(edit);
        }
    }
    // Looks up an edit by object name and returns null for a name not created above.
    QLineEdit *edit(const char *name) const { return findChild<QLineEdit *>(QString::fromLatin1(name)); }
};

// A working window that holds an edit (pending: Esc gives it up) or input
// not saved yet.
class WorkingWindow : public Window
{
public:
    // pending and unsaved are set by each test row. cancelled counts the pending edits that were
    // given up.
    bool pending = false;
    bool unsaved = false;
    int cancelled = 0;

protected:
    // Returns true only when there was a pending edit to give up. That clears it, so a second call
    // returns false.
    bool cancelPendingInput() override
    {
        if (!pending)
            return false;
        pending = false;
        ++cancelled;
        return true;
    }
    bool holdsUnsavedInput() const override { return unsaved; }
};

// Shows the window modally; `inside` runs in its modal loop, then the
// window is closed.
void runModal(Window &w, const std::function<void()> &inside)
{
    // The callback runs inside the modal loop and then closes the window, which ends the loop and
    // lets showModal return.
    test::whenModal([&](QWidget *modal) {
        inside();
        modal->close();
    });
    w.showModal();
}

} // namespace

class TestForm : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outerSizeIncludesTheFrame()
    {
        Window w;
        QSize frame;
        QMargins margins;
        runModal(w, [&] {
            frame = w.frameGeometry().size();
            margins = w.windowHandle()->frameMargins();
        });
        // Where the frame margins are zero, the outer and client sizes match and the comparison
        // would prove nothing.
        if (margins.isNull())
            QSKIP("this platform draws no frame: client and outer sizes are the same");
        QCOMPARE(frame, QSize(420, 310));
        // The client size is the outer 420×310 shrunk by the frame margins.
        QCOMPARE(w.size(), QSize(420, 310).shrunkBy(margins));
        QCOMPARE(w.outerSize(), QSize(420, 310));
    }

    void everyShowingStartsOnTheFirstControl_data()
    {
        QTest::addColumn<bool>("firstEnabled");
        QTest::addColumn<QString>("first");
        QTest::newRow("first control") << true << "edFirst";
        QTest::newRow("a disabled control is passed over") << false << "edSecond";
    }
    void everyShowingStartsOnTheFirstControl()
    {
        QFETCH(bool, firstEnabled);
        QFETCH(QString, first);
        Window w;
        w.edit("edFirst")->setEnabled(firstEnabled);
        QStringList atShowing;
        bool keyboardMark = false;
        // The focus is moved to edThird at the end of the first showing, so the second showing
        // proves the form puts the focus back on the first control that can take it.
        for (int showing = 0; showing < 2; ++showing) {
            runModal(w, [&] {
                atShowing << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
                keyboardMark = w.testAttribute(Qt::WA_KeyboardFocusChange);
                w.edit("edThird")->setFocus(Qt::MouseFocusReason);
            });
        }
        QCOMPARE(atShowing, (QStringList{first, first}));
        // The keyboard focus-change attribute is checked on the last showing.
        QVERIFY(keyboardMark);
    }

    void escapeGivesUpThePendingEditFirst_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("cancelled");
        QTest::newRow("nothing held: Esc closes") << false << false << true << 0;
        QTest::newRow("a pending edit: given up, the window stays") << true << false << false << 1;
        QTest::newRow("input not saved: the window stays") << false << true << false << 0;
    }
    // Escape first gives up a pending edit and keeps the window open. Unsaved input also keeps it
    // open. Only with neither does Escape close the window. The result is Rejected in every row,
    // since the callback closes any window still open.
    void escapeGivesUpThePendingEditFirst()
    {
        QFETCH(bool, pending);
        QFETCH(bool, unsaved);
        QFETCH(bool, closes);
        QFETCH(int, cancelled);
        WorkingWindow w;
        w.pending = pending;
        w.unsaved = unsaved;
        bool openAfter = false;
        int result = -1;
        test::whenModal([&](QWidget *modal) {
            QTest::keyClick(w.edit("edFirst"), Qt::Key_Escape);
            openAfter = modal->isVisible();
            modal->close();
        });
        result = w.showModal();
        QCOMPARE(!openAfter, closes);
        QCOMPARE(w.cancelled, cancelled);
        QCOMPARE(result, int(QDialog::Rejected));
    }
};

TARVO_TEST_WIDGETS_MAIN(TestForm)
#include "tst_ui_form.moc"
