#include "ui/MessageBoxes.h"

#include "ui/ProgramCaption.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace tarvo::ui {

namespace {

// The least size of the window system's title font, in points, and the
// title bar's places beside the title (icon, buttons, margins), in title bar
// heights.
constexpr qreal TitlePointSize = 10;
constexpr int FrameButtons = 6;

// The program's caption, whatever the application object calls itself.
QString applicationCaption()
{
    return QString::fromUtf8(ProgramCaption);
}

// Makes the box wide enough for its title. The window system draws the
// title in a font of its own, often bold and larger than the program's,
// between the window's icon and its buttons; a box sized for its text alone
// cuts a title longer than the text ("Подт…ение"). The room is a row of the
// box's own layout, which the box respects when it sizes itself.
void makeRoomForTitle(QMessageBox &box)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    if (font.pointSizeF() > 0 && font.pointSizeF() < TitlePointSize)
        font.setPointSizeF(TitlePointSize);
    const int title = QFontMetrics(font).horizontalAdvance(box.windowTitle());
    // The icon at the left, the buttons at the right and the margins.
    const int bar = std::max(box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box),
                             QFontMetrics(font).height());
    const int width = title + FrameButtons * bar;
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid) {
        box.setMinimumWidth(width);
        return;
    }
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  std::max(1, grid->columnCount()));
}

// Runs a box with two buttons; true when `yes` was clicked.
bool ask(QWidget *parent, const QString &name, QMessageBox::Icon icon, const QString &caption,
         const QString &text, QMessageBox::StandardButton yes, const QString &yesText,
         QMessageBox::StandardButton no, const QString &noText)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    box.setObjectName(name);
    QPushButton *yesButton = box.addButton(yes);
    yesButton->setText(yesText);
    QPushButton *noButton = box.addButton(no);
    noButton->setText(noText);
    box.setDefaultButton(noButton);
    box.setEscapeButton(noButton);
    makeRoomForTitle(box);
    box.exec();
    return box.clickedButton() == yesButton;
}

void tell(QWidget *parent, const QString &name, QMessageBox::Icon icon, const QString &caption,
          const QString &text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(name);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    makeRoomForTitle(box);
    box.exec();
}

} // namespace

bool askYesNo(QWidget *parent, const QString &text)
{
    return ask(parent, QStringLiteral("askYesNo"), QMessageBox::Warning,
               QStringLiteral("Предупреждение"), text, QMessageBox::Yes, QStringLiteral("Да"),
               QMessageBox::No, QStringLiteral("Нет"));
}

bool askOkCancel(QWidget *parent, const QString &text)
{
    return ask(parent, QStringLiteral("askOkCancel"), QMessageBox::Question,
               QStringLiteral("Подтверждение"), text, QMessageBox::Ok, QStringLiteral("OK"),
               QMessageBox::Cancel, QStringLiteral("Отмена"));
}

bool askOverwrite(QWidget *parent, const QString &text)
{
    return ask(parent, QStringLiteral("askOverwrite"), QMessageBox::Question,
               QStringLiteral("Запись изменена"), text + QStringLiteral("\n\nЗаписать ваши изменения поверх?"),
               QMessageBox::Yes, QStringLiteral("Записать поверх"), QMessageBox::No,
               QStringLiteral("Взять сохранённые"));
}

void showMessage(QWidget *parent, const QString &text)
{
    tell(parent, QStringLiteral("showMessage"), QMessageBox::NoIcon, applicationCaption(), text);
}

void showWarning(QWidget *parent, const QString &text)
{
    tell(parent, QStringLiteral("showWarning"), QMessageBox::Warning,
         QStringLiteral("Предупреждение"), text);
}

void showError(QWidget *parent, const QString &text)
{
    tell(parent, QStringLiteral("showError"), QMessageBox::Critical, QStringLiteral("Ошибка"), text);
}

} // namespace tarvo::ui
