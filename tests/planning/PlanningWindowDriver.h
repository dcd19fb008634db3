#pragma once

// Drives the planning window in tests as a user would: keys, cells, editors.

#include "planning/ExcelUnit.h"
#include "planning/engine/CellRef.h"
#include "tests/planning/WorkbookCells.h"
#include "planning/ui/SheetView.h"
#include "planning/ui/WorkbookView.h"
#include "tests/common/Gui.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace tarvo::planning::windowtest {

inline constexpr int Results = 0;
inline constexpr int Givens = 1;
inline constexpr int Calculation = 2;

// Types character by character, Cyrillic included.
using tarvo::test::typeText;

inline QModelIndex cell(SheetView *view, const char *name)
{
    const CellPos pos = parseCellName(QString::fromLatin1(name)).value();
    return view->model()->index(pos.row, pos.col);
}

inline QString shown(SheetView *view, const char *name)
{
    return cell(view, name).data(Qt::DisplayRole).toString();
}

// The open cell editor of a view, or nullptr.
inline QLineEdit *editorOf(SheetView *view)
{
    // A closed editor is hidden until it is deleted.
    for (QLineEdit *editor : view->viewport()->findChildren<QLineEdit *>(QStringLiteral("CellEditor"))) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

using cells::nb;

// Shows the window and gives the keyboard to a sheet with the cell current.
inline void focusCell(TfmOle &form, SheetView *view, const char *name)
{
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int s = 0; s < 3; ++s) {
        if (form.container()->sheetView(s) == view)
            form.container()->setCurrentSheet(s);
    }
    QApplication::setActiveWindow(&form);
    view->setFocus();
    view->setCurrentIndex(cell(view, name));
    QTRY_VERIFY(view->hasFocus());
}

// Types into the current cell and presses Enter.
inline void enterText(SheetView *view, const QString &text)
{
    // The first key opens the editor, the rest go into it.
    typeText(view, text.left(1));
    QLineEdit *editor = editorOf(view);
    QVERIFY(editor);
    typeText(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over from the event loop.
    QTRY_VERIFY(!view->isEditing());
}

} // namespace tarvo::planning::windowtest
