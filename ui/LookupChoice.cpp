#include "ui/LookupChoice.h"

#include "data/DataSet.h"
#include "data/ErrorMessage.h"
#include "ui/GridDelegate.h"
#include "ui/Guard.h"

#include <QAbstractItemView>
#include <QBrush>
#include <QColor>
#include <QSignalBlocker>

namespace tarvo::ui {

LookupChoice::LookupChoice(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setMaxVisibleItems(8);
    // A list dropping down under the field with that many rows, also in
    // styles whose choices pop up over the field instead.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    // An entry too long for the list loses its end, the address.
    view()->setTextElideMode(Qt::ElideRight);
    connect(this, &QComboBox::activated, this, &LookupChoice::activate);
    rebuild();
}

void LookupChoice::setListSource(DataSet *list, const QString &keyField, const QStringList &displayFields)
{
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_keyField = keyField;
    m_displayFields = displayFields;
    if (m_list) {
        connect(m_list, &DataSet::reset, this, &LookupChoice::rebuild);
        connect(m_list, &DataSet::rowsRenewed, this, &LookupChoice::rebuild);
        connect(m_list, &QObject::destroyed, this, [this] {
            // Its owner is going away: nothing to report.
            const QSignalBlocker quiet(this);
            m_list = nullptr;
            rebuild();
        });
    }
    rebuild();
}

QString LookupChoice::entryText(int row) const
{
    QStringList parts;
    for (const QString &field : m_displayFields)
        parts << GridDelegate::singleLine(m_list->displayTextAt(row, m_list->fieldIndex(field)));
    return parts.join(QStringLiteral(": "));
}

void LookupChoice::rebuild()
{
    m_rebuilding = true;
    {
        const QSignalBlocker quiet(this);
        clear();
        addItem(emptyText());
        setItemData(0, QBrush(QColor(Qt::red)), Qt::BackgroundRole);
        setItemData(0, QBrush(QColor(Qt::white)), Qt::ForegroundRole);
        if (m_list && m_list->isActive()) {
            for (int r = 0; r < m_list->rowCount(); ++r)
                addItem(entryText(r));
        }
    }
    m_rebuilding = false;
    // Called as the list is read or closed (a signal of the data set): a
    // list that cannot move to the key's row leaves the choice empty, and
    // the error is shown after the event.
    try {
        setKey(m_key);
    } catch (...) {
        m_key = QVariant();
        Q_EMIT changed();
        showErrorBoxLater(this, currentErrorMessage());
    }
}

void LookupChoice::setKey(const QVariant &key)
{
    const bool hasKey = key.isValid() && !key.isNull();
    if (!m_list || !m_list->isActive()) {
        // Looked up once the list is read.
        m_key = hasKey ? QVariant(key.toString()) : QVariant();
        {
            const QSignalBlocker quiet(this);
            setCurrentIndex(0);
        }
        Q_EMIT changed();
        return;
    }
    choose(entryOf(key));
}

int LookupChoice::entryOf(const QVariant &key) const
{
    if (!key.isValid() || key.isNull() || !m_list || !m_list->isActive())
        return 0;
    const QString wanted = key.toString();
    const int column = m_list->fieldIndex(m_keyField);
    for (int r = 0; column >= 0 && r < m_list->rowCount(); ++r) {
        if (m_list->valueAt(r, column).toString() == wanted)
            return r + 1;
    }
    return 0;
}

void LookupChoice::activate(int index)
{
    // Called from the combo box's own handling of the pick: nothing may be
    // thrown there and no box may open inside it.
    try {
        choose(index);
    } catch (...) {
        // The list could not move to the row (a row of a detail the move
        // posts was refused): the entry shows the choice as it was, the key
        // stays, and the refusal is shown once the pick is over.
        {
            const QSignalBlocker quiet(this);
            setCurrentIndex(entryOf(m_key));
        }
        showErrorBoxLater(this, currentErrorMessage());
    }
}

void LookupChoice::choose(int index)
{
    if (m_rebuilding)
        return;
    QVariant key;
    if (index >= 1 && m_list && m_list->isActive() && index - 1 < m_list->rowCount()) {
        m_list->setRow(index - 1);
        key = m_list->valueAt(index - 1, m_list->fieldIndex(m_keyField)).toString();
    }
    if (currentIndex() != index) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
    m_key = key;
    Q_EMIT changed();
}

} // namespace tarvo::ui
