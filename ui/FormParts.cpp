/*
 * Factory functions that build recurring window parts with fixed measures: a bold label, a sunken
 * command panel with its button row, a panel button, and a centred OK/Cancel row. Each creates its
 * widgets under the given parent. The structs also hand back the layout, so the caller can fill it
 * and place it.
 */
#include "ui/FormParts.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace tarvo::ui {

QFont boldFont()
{
    QFont f;
    f.setBold(true);
    return f;
}

QLabel *boldLabel(const QString &text, QWidget *parent, const QString &objectName)
{
    auto *label = new QLabel(text, parent);
    // An empty name leaves the label's object name as it is.
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    label->setFont(boldFont());
    return label;
}

CommandPanel commandPanel(const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    // 41 pixels, minus the 1-pixel frame line and the 3-pixel margin on each side, leaves exactly
    // 33 pixels, the height of a panel button.
    frame->setFixedHeight(CommandPanelHeight);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(1);
    return {frame, row};
}

FlatButton *panelButton(const QString &objectName, const QString &caption, QWidget *parent, int width,
                        FlatButton::Glyph glyph)
{
    auto *button = new FlatButton(caption, glyph, parent);
    button->setObjectName(objectName);
    // FitCaption (0) fixes only the height and sets a minimum width, so the layout can widen the
    // button to its caption's size hint; any other value fixes both dimensions.
    if (width == FitCaption) {
        button->setFixedHeight(PanelButtonHeight);
        button->setMinimumWidth(PanelButtonWidth);
    } else {
        button->setFixedSize(width, PanelButtonHeight);
    }
    return button;
}

OkCancelRow okCancelRow(QDialog *dialog)
{
    // The row layout is created without a parent, so the caller must add it to the dialog's
    // layout, which then owns it.
    OkCancelRow r{FlatButton::ok(dialog), FlatButton::cancel(dialog), new QHBoxLayout};
    // The fixed 90 x 30 size replaces whatever size ok() and cancel() would otherwise take.
    for (FlatButton *b : {r.ok, r.cancel})
        b->setFixedSize(90, 30);
    // The stretches on both sides centre the pair of buttons.
    r.row->addStretch(1);
    r.row->addWidget(r.ok);
    r.row->addSpacing(12);
    r.row->addWidget(r.cancel);
    r.row->addStretch(1);
    QObject::connect(r.ok, &QToolButton::clicked, dialog, &QDialog::accept);
    QObject::connect(r.cancel, &QToolButton::clicked, dialog, &QDialog::reject);
    return r;
}

} // namespace tarvo::ui
