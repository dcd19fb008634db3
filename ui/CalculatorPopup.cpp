/*
 * A popup calculator for money amounts. Clicked or typed keys go through press, which builds the
 * operand being typed as text and applies the pending operator to the accumulator strictly left to
 * right, without precedence. OK emits the result through accepted and closes the popup. Its state
 * is the accumulator, the typed entry, the pending operator, a flag for whether the next digit
 * starts a new entry, and an error flag. updateDisplay shows the error, else the entry, else the
 * formatted accumulator. setValue resets all of it to one amount, and an error lasts only until
 * the next key.
 */
#include "ui/CalculatorPopup.h"

#include "data/Formats.h"
#include "data/MoneyError.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>


namespace tarvo::ui {

namespace {
// Limits on the typed entry: at most 14 characters while it has no separator, and at most 4 digits
// after the separator once it has one.
constexpr int MaxEntryDigits = 14;
constexpr int MaxEntryDecimals = 4;
}

CalculatorPopup::CalculatorPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_display(new QLabel(this))
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Lets the popup window take its font, palette and locale from its parent.
    setAttribute(Qt::WA_WindowPropagation);
    m_display->setObjectName(QStringLiteral("display"));
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_display->setAutoFillBackground(true);
    // The display takes the Base colour as its background, so it reads like an input field rather
    // than a label.
    QPalette p = m_display->palette();
    p.setColor(QPalette::Window, p.color(QPalette::Base));
    m_display->setPalette(p);
    m_display->setMinimumWidth(140);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_display, 0, 0, 1, 4);
    // The separator key carries the locale's decimal point as its text. press compares keys
    // against the same text, and current parses the entry with it.
    const QString separator = locale().decimalPoint();
    const QStringList keys = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("/"),
                              QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("*"),
                              QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("-"),
                              QStringLiteral("0"), separator,          QStringLiteral("="), QStringLiteral("+"),
                              QStringLiteral("C"), QStringLiteral("<"), QStringLiteral("OK")};
    // Four keys per row below the display, which sits in row 0. For example the last key, OK at
    // index 18, lands on row 5, column 2, and spans columns 2 and 3.
    for (int i = 0; i < keys.size(); ++i) {
        const QString key = keys.at(i);
        auto *button = new QToolButton(this);
        button->setText(key == QLatin1String("<") ? QStringLiteral("←") : key);
        // Buttons never take the focus, so typed keys keep reaching the popup's keyPressEvent.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(32, 24);
        const int row = 1 + i / 4;
        const int column = i % 4;
        if (key == QLatin1String("OK")) {
            layout->addWidget(button, row, column, 1, 2);
            button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            layout->addWidget(button, row, column);
        }
        // Each button passes its own key text; the ← button still sends "<".
        connect(button, &QToolButton::clicked, this, [this, key] { press(key); });
    }
    updateDisplay();
}

// Starts afresh from an amount: no entry and no pending operator. The next digit starts a new
// entry rather than extending the shown amount.
void CalculatorPopup::setValue(Money value)
{
    m_accumulator = value;
    m_entry.clear();
    m_pending = QChar();
    m_fresh = true;
    m_error = false;
    updateDisplay();
}

// The operand as it stands: zero after an error, the accumulator while nothing is typed, else the
// typed text parsed with the locale's separator, or zero if it does not parse.
Money CalculatorPopup::current() const
{
    if (m_error)
        return Money();
    if (m_entry.isEmpty())
        return m_accumulator;
    return Money::parse(m_entry, locale().decimalPoint().at(0)).value_or(Money());
}

Money CalculatorPopup::value() const
{
    return current();
}

QString CalculatorPopup::displayText() const
{
    return m_display->text();
}

// Folds the current operand into the accumulator with the pending operator; without one, the
// operand simply replaces the accumulator. For 12 - 5, the accumulator 12 and the operand 5 give
// 7.
void CalculatorPopup::applyPending()
{
    const Money a = m_accumulator;
    const Money b = current();
    if (m_pending.isNull()) {
        m_accumulator = b;
        return;
    }
    try {
        Money result = b;
        switch (m_pending.unicode()) {
        case '+':
            result = a + b;
            break;
        case '-':
            result = a - b;
            break;
        case '*':
            result = a * b;
            break;
        case '/':
            result = a / b;
            break;
        default:
            break;
        }
        // The display writes the amount's magnitude: the one amount without
        // a positive counterpart is out of range for it too.
        static_cast<void>(-result);
        m_accumulator = result;
    } catch (const MoneyError &) {
        // Beyond the range or a division by zero: the display says "Ошибка".
        m_error = true;
    }
}

void CalculatorPopup::press(const QString &key)
{
    const QString separator = locale().decimalPoint();
    // OK finishes a pending operation first, so 5 + 3 then OK accepts 8. After an error the popup
    // closes without emitting accepted.
    if (key == QLatin1String("OK")) {
        if (!m_error && !m_pending.isNull())
            press(QStringLiteral("="));
        const Money result = current();
        const bool failed = m_error;
        close();
        if (!failed)
            Q_EMIT accepted(result);
        return;
    }
    if (key == QLatin1String("C")) {
        setValue(Money());
        return;
    }
    if (m_error)
        setValue(Money());   // any other key starts afresh after an error

    if (key.size() == 1 && key.at(0).isDigit()) {
        if (m_fresh) {
            m_entry.clear();
            m_fresh = false;
        }
        const qsizetype sep = m_entry.indexOf(separator);
        // Refuses a digit past the limits: with 12, separator, 3456 already typed, a fifth decimal
        // is dropped.
        if (sep >= 0 ? m_entry.size() - sep - 1 >= MaxEntryDecimals : m_entry.size() >= MaxEntryDigits)
            return;
        // A lone 0 is replaced instead of extended, so 0 then 7 gives 7, not 07.
        if (m_entry == QLatin1String("0"))
            m_entry.clear();
        m_entry += key;
    } else if (key == separator || key == QLatin1String(",") || key == QLatin1String(".")) {
        if (m_fresh) {
            m_entry.clear();
            m_fresh = false;
        }
        if (!m_entry.contains(separator))
            m_entry += (m_entry.isEmpty() ? QStringLiteral("0") : QString()) + separator;
    } else if (key == QLatin1String("<")) {
        // Backspace edits only a typed entry, never a result shown after = or an operator.
        if (!m_fresh && !m_entry.isEmpty())
            m_entry.chop(1);
    } else if (key == QLatin1String("=")) {
        // = applies and clears the operator, then shows the accumulator; the next digit starts a
        // new entry.
        applyPending();
        m_pending = QChar();
        m_entry.clear();
        m_fresh = true;
    } else if (key.size() == 1 && QStringLiteral("+-*/").contains(key.at(0))) {
        // A new operator right after another only replaces it, so 5 + - 3 = gives 2. Otherwise the
        // pending operation is applied first, left to right, so 2 + 3 * 4 = gives 20, not 14.
        if (!m_fresh || m_pending.isNull())
            applyPending();
        m_pending = key.at(0);
        m_entry.clear();
        m_fresh = true;
    }
    updateDisplay();
}

void CalculatorPopup::updateDisplay()
{
    if (m_error)
        m_display->setText(QStringLiteral("Ошибка"));
    else if (!m_entry.isEmpty())
        m_display->setText(m_entry);
    else
        m_display->setText(fmt::moneyPlain(m_accumulator, locale()));
}

// Enter accepts and Escape closes without emitting accepted. Backspace and Delete act as the ← and
// C keys. Typed digits, separators, operators and = go to press, and any other key goes to QFrame.
void CalculatorPopup::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(QStringLiteral("OK"));
        return;
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Backspace:
        press(QStringLiteral("<"));
        return;
    case Qt::Key_Delete:
        press(QStringLiteral("C"));
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && QStringLiteral("0123456789,.+-*/=").contains(typed.at(0))) {
        press(typed);
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace tarvo::ui
