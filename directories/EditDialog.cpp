/*
 * Builds the parts that the goods and distributor dialogs share. These are the code row (label and
 * sunken code panel) and the "&OK"/"&Cancel" buttons wired to accept and reject. A subclass places
 * them with codeRow() and buttonRow(). Fields registered with previewKeys have their key presses
 * seen here first. Enter then clicks "&OK" while it is enabled, and every other key goes on to the
 * field.
 */
#include "directories/EditDialog.h"

#include "ui/FlatButton.h"
#include "ui/FormParts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace tarvo {

namespace {

constexpr int ButtonWidth = 90;
constexpr int ButtonHeight = 33;
constexpr int CodeRowHeight = 23;

} // namespace

EditDialog::EditDialog(const QString &objectName, const QString &caption, int width, int height,
                       QWidget *parent)
    : ui::Form(objectName, caption, width, height, parent)
{
    m_codeRow = new QWidget(this);
    m_codeRow->setFixedHeight(CodeRowHeight);
    lbCode = ui::boldLabel(QStringLiteral("КОД"), m_codeRow, QStringLiteral("lbCode"));
    paCode = new QLabel(m_codeRow);
    paCode->setObjectName(QStringLiteral("paCode"));
    // The code row keeps its fixed height even while both its parts are hidden, so the layout
    // below does not shift between adding and changing.
    paCode->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    paCode->setAlignment(Qt::AlignCenter);
    paCode->setFixedSize(65, 21);
    auto *code = new QHBoxLayout(m_codeRow);
    code->setContentsMargins(0, 0, 0, 0);
    code->setSpacing(8);
    code->addWidget(lbCode);
    code->addWidget(paCode);
    code->addStretch(1);

    rsbOk = ui::FlatButton::ok(this);
    rsbOk->setFixedSize(ButtonWidth, ButtonHeight);
    connect(rsbOk, &QToolButton::clicked, this, &QDialog::accept);
    RxSpeedButton2 = ui::FlatButton::cancel(this);
    RxSpeedButton2->setFixedSize(ButtonWidth, ButtonHeight);
    connect(RxSpeedButton2, &QToolButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addStretch(1);
    buttons->addWidget(rsbOk);
    buttons->addWidget(RxSpeedButton2);
    // The layout has no parent yet; it becomes part of the dialog when the subclass adds it to its
    // own layout.
    m_buttonRow = buttons;
}

void EditDialog::showCode(int code)
{
    paCode->setText(QString::number(code));
    lbCode->show();
    paCode->show();
}

void EditDialog::hideCode()
{
    lbCode->hide();
    paCode->hide();
    // Cleared so that no earlier code is left in the panel when it is shown again.
    paCode->clear();
}

void EditDialog::previewKeys(QWidget *field)
{
    field->installEventFilter(this);
}

bool EditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter both type character 13.
        const bool enter = (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
                           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Other keys keep their single typed character. They reach FormKeyPress, which uses only
        // character 13, so they are always passed on.
        const QChar typed = enter ? QChar(13) : (key->text().size() == 1 ? key->text().at(0) : QChar());
        if (!typed.isNull() && FormKeyPress(typed))
            return true;
    }
    // A key that was not used, and every other event, goes on to the base filter and then to the
    // field.
    return ui::Form::eventFilter(watched, event);
}

bool EditDialog::FormKeyPress(QChar key)
{
    if (key != QChar(13) || !rsbOk->isEnabled())
        return false;
    // The click emits clicked, which is connected to accept().
    rsbOk->click();
    return true;
}

} // namespace tarvo
