#pragma once

// Working a window as the user does: named children, clicks on buttons,
// grid cells and column titles, and typing key by key; and reading what a
// list holds and shows.

#include "data/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/GridHeader.h"

#include <QObject>
#include <QString>
#include <QTest>
#include <QVariantList>
#include <QWidget>

namespace tarvo::test {

// A named child of a window.
template <class T>
T *child(const QObject *parent, const char *name)
{
    return parent->findChild<T *>(QString::fromLatin1(name));
}

// A click with the mouse in the middle of a named child of a window (a
// disabled button ignores it); a name the window does not have fails the test.
inline void clickButton(QWidget *window, const QString &name)
{
    auto *target = window->findChild<QWidget *>(name);
    if (!target) {
        QTest::qFail(qPrintable(QStringLiteral("no «%1» to click").arg(name)), __FILE__, __LINE__);
        return;
    }
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
}

inline void clickButton(QWidget *window, const char *name)
{
    clickButton(window, QString::fromLatin1(name));
}

// Types `text` into the widget key by key, as the keyboard would: every
// character a key press of its own (also letters QTest has no key code for);
// "\b" is backspace, "\r" Enter.
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        Qt::Key key = Qt::Key(c.toUpper().unicode());
        if (c == QChar(8))
            key = Qt::Key_Backspace;
        else if (c == QChar(13))
            key = Qt::Key_Return;
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// Types `text` character by character with no key code, as an input method
// delivers text, Cyrillic included (QTest::keyClicks only knows Latin-1).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// A click on a cell of a grid (model row and column).
inline void clickCell(ui::DataGrid *grid, int row, int column)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->visualRect(grid->model()->index(row, column)).center());
}

// A double click on a cell of a grid, as the window system delivers it.
inline void doubleClickCell(ui::DataGrid *grid, int row, int column)
{
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// A click on the title of a grid column, in its lowest title line.
inline void clickTitle(ui::DataGrid *grid, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ui::GridHeader *header = grid->titleHeader();
    const int logical = grid->modelColumn(column);
    const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                    header->height() - header->lineHeight() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
}

// A field's values in the order of the rows.
inline QVariantList columnValues(const DataSet *data, const QString &field)
{
    QVariantList values;
    const int f = data->fieldIndex(field);
    for (int r = 0; r < data->rowCount(); ++r)
        values << data->valueAt(r, f);
    return values;
}

// The markers of every grid column, "-" none, "v" down, "^" up.
inline QString markers(const ui::DataGrid *grid)
{
    QString out;
    for (int c = 0; c < grid->gridColumnCount(); ++c) {
        switch (grid->sortMarker(c)) {
        case ui::SortMarker::None: out += QLatin1Char('-'); break;
        case ui::SortMarker::Down: out += QLatin1Char('v'); break;
        case ui::SortMarker::Up: out += QLatin1Char('^'); break;
        }
    }
    return out;
}

} // namespace tarvo::test
