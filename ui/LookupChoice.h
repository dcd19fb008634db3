#pragma once

#include <QComboBox>
#include <QStringList>
#include <QVariant>

namespace tarvo {
class DataSet;
}

namespace tarvo::ui {

// A drop-down choice of a row of a list data set, shown by several of its
// fields joined by ": " (line breaks of a field shown as blanks). The list
// begins with the empty entry "<нет>" on a red background, then one entry
// per row in the data set's order. Picking a row makes it the data set's
// current row and sets the key to the row's key field as text; picking
// "<нет>" empties the choice (no key). The entries are rebuilt whenever the
// data set is opened, re-read or closed, and the key is then looked up again:
// a key no row holds leaves the choice empty.
class LookupChoice : public QComboBox
{
    Q_OBJECT
public:
    // The text of the empty entry.
    static QString emptyText() { return QStringLiteral("<нет>"); }

    explicit LookupChoice(QWidget *parent = nullptr);

    void setListSource(DataSet *list, const QString &keyField, const QStringList &displayFields);
    DataSet *listSource() const { return m_list; }

    // The chosen row's key as text; null (invalid) when nothing is chosen.
    QVariant key() const { return m_key; }
    // Chooses the row whose key equals `key` (compared as text), moving the
    // data set to it; no such row (or a null key): the choice is empty.
    // While the data set is closed the key is kept and looked up when the
    // data set is read.
    void setKey(const QVariant &key);

Q_SIGNALS:
    // The choice changed, by the user or by setKey.
    void changed();

private:
    void rebuild();
    // The user's pick of entry `index`; a refused move keeps the choice.
    void activate(int index);
    // Makes entry `index` the choice; throws when the list cannot move there.
    void choose(int index);
    // The entry of the row holding `key`; 0 ("<нет>") when none does.
    int entryOf(const QVariant &key) const;
    QString entryText(int row) const;

    DataSet *m_list = nullptr;
    QString m_keyField;
    QStringList m_displayFields;
    QVariant m_key;
    bool m_rebuilding = false;
};

} // namespace tarvo::ui
