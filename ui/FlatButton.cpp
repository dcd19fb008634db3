/*
 * Configures a QToolButton once as a flat button that takes no focus and can show a drawn glyph.
 * The constructors with text and glyph delegate down to the plain one, so every instance gets the
 * same base setup. ok() and cancel() build the two standard dialog buttons with fixed object
 * names. setGlyph stores the chosen glyph and swaps the icon to match it.
 */
#include "ui/FlatButton.h"

#include "ui/Glyphs.h"

namespace tarvo::ui {

FlatButton::FlatButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    // With NoFocus, clicking the button leaves the keyboard focus in the field where the user was.
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // 16 x 16 pixels matches the grid the glyphs are drawn on.
    setIconSize(QSize(16, 16));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

FlatButton::FlatButton(const QString &text, QWidget *parent)
    : FlatButton(parent)
{
    setText(text);
}

FlatButton::FlatButton(const QString &text, Glyph glyph, QWidget *parent)
    : FlatButton(text, parent)
{
    setGlyph(glyph);
}

FlatButton *FlatButton::ok(QWidget *parent)
{
    auto *button = new FlatButton(QStringLiteral("&OK"), Glyph::Ok, parent);
    button->setObjectName(QStringLiteral("rsbOk"));
    // What a screen reader speaks: the Russian words for the Latin captions.
    button->setAccessibleName(QStringLiteral("ОК"));
    return button;
}

FlatButton *FlatButton::cancel(QWidget *parent)
{
    auto *button = new FlatButton(QStringLiteral("&Cancel"), Glyph::Cancel, parent);
    button->setObjectName(QStringLiteral("RxSpeedButton2"));
    button->setAccessibleName(QStringLiteral("Отмена"));
    return button;
}

void FlatButton::setGlyph(Glyph glyph)
{
    m_glyph = glyph;
    switch (glyph) {
    case Glyph::None:
        // None clears any icon set earlier, so switching back to no glyph removes the picture.
        setIcon(QIcon());
        break;
    case Glyph::Ok:
        setIcon(glyphs::ok());
        break;
    case Glyph::Cancel:
        setIcon(glyphs::cancel());
        break;
    case Glyph::Print:
        setIcon(glyphs::print());
        break;
    }
}

} // namespace tarvo::ui
