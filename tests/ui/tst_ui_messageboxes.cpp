/*
 * Tests the message box helpers by showing each one modally and answering it from a timer. The
 * timer polls for the active modal widget, records the box's object name, caption, text, icon,
 * sorted button texts, default button and width, and then answers it. runBox must start its timer
 * before it calls the helper, because the helper blocks inside the box's event loop until the box
 * is answered. The tests then check the answer that askYesNo and askOkCancel return, how each box
 * looks, and that each box is wide enough to show its title.
 */
#include "tests/common/TestMain.h"
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace tarvo::ui;

namespace {

// What a box looked like while it was open.
struct Seen
{
    // The object name tells which helper created the box, and the tests compare it with the
    // helper's name.
    QString name;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
    // Width of the box at the moment the timer found it, checked against the width its title
    // needs.
    int width = 0;
};

// Runs `show` while a timer waits for the modal box, notes what it shows and
// answers it with `answer` (which gets the box).
Seen runBox(const std::function<void()> &show, const std::function<void(QMessageBox *)> &answer)
{
    Seen seen;
    QTimer timer;
    // Ticks that fire before any modal box is active return without doing anything, and the timer
    // keeps polling every 10 ms.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The timer stops before the answer is given, so a later tick cannot act on the same box
        // again or on some other box.
        timer.stop();
        seen.name = box->objectName();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
        // Sorting makes the comparison independent of the order in which the box lays out its
        // buttons.
        seen.buttons.sort();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        seen.width = box->width();
        answer(box);
    });
    // The timer must be running before show is called, because show does not return until the box
    // is closed; the ticks fire inside the box's own event loop.
    timer.start(10);
    show();
    return seen;
}

std::function<void(QMessageBox *)> click(QMessageBox::StandardButton which)
{
    // Returns an answer that clicks the given standard button of the box.
    return [which](QMessageBox *box) { box->button(which)->click(); };
}

} // namespace

class TestMessageBoxes : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void askYesNoAnswers_data();
    void askYesNoAnswers();
    void askOkCancelAnswers();
    void showErrorIsTheErrorBox();
    void showMessageIsPlain();
    void everyBoxHasARussianTitle_data();
    void everyBoxHasARussianTitle();
};

void TestMessageBoxes::askYesNoAnswers_data()
{
    QTest::addColumn<int>("answer");   // a standard button, or 0 for Escape
    QTest::addColumn<bool>("result");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    // A value of 0 presses Escape on the box instead of clicking a button.
    QTest::newRow("escape") << 0 << false;
}

void TestMessageBoxes::askYesNoAnswers()
{
    QFETCH(int, answer);
    QFETCH(bool, result);
    const QString question = QStringLiteral("Вы действительно хотите удалить информацию об этом товаре? ");
    // answered starts as the opposite of the expected result, so the check fails if askYesNo never
    // assigns it.
    bool answered = !result;
    const Seen seen = runBox([&] { answered = askYesNo(nullptr, question); },
                             [answer](QMessageBox *box) {
                                 if (answer)
                                     box->button(QMessageBox::StandardButton(answer))->click();
                                 else
                                     QTest::keyClick(box, Qt::Key_Escape);
                             });
    QCOMPARE(answered, result);
    QCOMPARE(seen.name, QStringLiteral("askYesNo"));
    QCOMPARE(seen.text, question);
    QCOMPARE(seen.icon, QMessageBox::Warning);
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
    // The default button is the negative answer.
    QCOMPARE(seen.defaultButton, QStringLiteral("Нет"));
}

void TestMessageBoxes::askOkCancelAnswers()
{
    bool answered = false;
    // The same question is asked twice, answered with OK and then with Cancel, and seen is reused
    // for the second box.
    Seen seen = runBox([&] { answered = askOkCancel(nullptr, QStringLiteral("Delete record?")); },
                       click(QMessageBox::Ok));
    QVERIFY(answered);
    QCOMPARE(seen.name, QStringLiteral("askOkCancel"));
    QCOMPARE(seen.defaultButton, QStringLiteral("Отмена"));
    seen = runBox([&] { answered = askOkCancel(nullptr, QStringLiteral("Delete record?")); },
                  click(QMessageBox::Cancel));
    QVERIFY(!answered);
}

void TestMessageBoxes::showErrorIsTheErrorBox()
{
    const Seen seen = runBox([] { showError(nullptr, QStringLiteral("no such table: GOOD")); },
                             click(QMessageBox::Ok));
    QCOMPARE(seen.name, QStringLiteral("showError"));
    QCOMPARE(seen.caption, QStringLiteral("Ошибка"));
    QCOMPARE(seen.text, QStringLiteral("no such table: GOOD"));
    QCOMPARE(seen.icon, QMessageBox::Critical);
    // The only button is the untranslated "OK", unlike the "Да" and "Нет" of the yes/no box.
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
}

void TestMessageBoxes::showMessageIsPlain()
{
    const QString text = QStringLiteral("Нельзя удалить  запись т.к. есть подчиненные");
    const Seen seen = runBox([&] { showMessage(nullptr, text); }, click(QMessageBox::Ok));
    QCOMPARE(seen.name, QStringLiteral("showMessage"));
    QCOMPARE(seen.text, text);
    // The plain message box has no icon.
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
}

void TestMessageBoxes::everyBoxHasARussianTitle_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("title");
    // Each row pairs a helper's object name with its expected caption. showMessage expects a fixed
    // application title.
    QTest::newRow("question before a delete") << "askYesNo" << "Предупреждение";
    QTest::newRow("confirmation") << "askOkCancel" << "Подтверждение";
    QTest::newRow("plain message") << "showMessage" << "АРМ для расчета Налога с продаж";
    QTest::newRow("warning") << "showWarning" << "Предупреждение";
    QTest::newRow("error") << "showError" << "Ошибка";
}

void TestMessageBoxes::everyBoxHasARussianTitle()
{
    QFETCH(QString, box);
    QFETCH(QString, title);
    // Whatever the application object calls itself.
    QApplication::setApplicationName(QStringLiteral("Tarvo"));
    const QString text = QStringLiteral("Текст");
    const std::function<void()> show = [&] {
        if (box == QLatin1String("askYesNo"))
            askYesNo(nullptr, text);
        else if (box == QLatin1String("askOkCancel"))
            askOkCancel(nullptr, text);
        else if (box == QLatin1String("showMessage"))
            showMessage(nullptr, text);
        else if (box == QLatin1String("showWarning"))
            showWarning(nullptr, text);
        else
            showError(nullptr, text);
    };
    // Escape closes every kind of box, so one answer serves all five rows.
    const Seen seen = runBox(show, [](QMessageBox *b) { QTest::keyClick(b, Qt::Key_Escape); });
    QCOMPARE(seen.name, box);
    QCOMPARE(seen.caption, title);
    // Wide enough for the title as a window system draws it: in a bold font
    // of at least 10 points, with the window's icon and buttons beside it.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(std::max<qreal>(titleFont.pointSizeF(), 10));
    // Needed width is the title's advance in the bold font plus 100 pixels for the window icon and
    // buttons. A title 200 px wide therefore needs a box at least 300 px wide.
    const int needed = QFontMetrics(titleFont).horizontalAdvance(title) + 100;
    QVERIFY2(seen.width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(seen.width).arg(needed)));
}

TARVO_TEST_WIDGETS_MAIN(TestMessageBoxes)
#include "tst_ui_messageboxes.moc"
