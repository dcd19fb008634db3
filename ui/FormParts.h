#pragma once

#include "ui/FlatButton.h"

#include <QFont>
#include <QString>

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QWidget;

namespace tarvo::ui {

// The parts the windows are built from, each made one way: bold captions,
// the command panel at the foot of a window with its flat buttons, and the
// centred "&OK" / "&Cancel" row of the small confirmation dialogs.

// The command panels' measures: the panel's height and its buttons' size.
inline constexpr int CommandPanelHeight = 41;
inline constexpr int PanelButtonWidth = 109;
inline constexpr int PanelButtonHeight = 33;

// A font carrying only the bold weight: a widget given it keeps the
// program's family and size.
QFont boldFont();

// A label in that font; named `objectName` when one is given.
QLabel *boldLabel(const QString &text, QWidget *parent, const QString &objectName = {});

// A sunken command panel CommandPanelHeight high, named `objectName`, and
// the row its buttons go in (3 pixels in from the frame, 1 apart).
struct CommandPanel
{
    QFrame *frame;
    QHBoxLayout *row;
};
CommandPanel commandPanel(const QString &objectName, QWidget *parent);

// Where a panel button's width comes from.
inline constexpr int FitCaption = 0;

// A flat button of a command panel, named `objectName`, PanelButtonHeight
// high and `width` wide; FitCaption: at least PanelButtonWidth, wider when
// its caption needs it.
FlatButton *panelButton(const QString &objectName, const QString &caption, QWidget *parent,
                        int width = PanelButtonWidth, FlatButton::Glyph glyph = FlatButton::Glyph::None);

// "&OK" and "&Cancel" (rsbOk and RxSpeedButton2), 90 x 30 and 12 pixels
// apart, centred in a row; they accept and reject `dialog`.
struct OkCancelRow
{
    FlatButton *ok;
    FlatButton *cancel;
    QHBoxLayout *row;
};
OkCancelRow okCancelRow(QDialog *dialog);

} // namespace tarvo::ui
