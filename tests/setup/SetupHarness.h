#pragma once

#include "setup/SetupUnit.h"
#include "tests/common/Gui.h"
#include "tests/common/Modal.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <functional>

// Helpers of the setup window tests: typing as the user types, and showing
// the window modally with a script that runs inside its modal loop.
namespace setuptest {

// The edit names from top to bottom, then the rate field.
inline QStringList requisiteNames()
{
    QStringList names;
    for (int i = 1; i <= tarvo::TfmSetup::RequisiteCount; ++i)
        names << QStringLiteral("deReq%1").arg(i);
    return names;
}

// The store columns behind deReq1..deReq15.
inline QStringList requisiteColumns()
{
    return {"OurName", "OurINN", "OurBank", "OurFIO", "OurTel", "OurBIK", "OurKorrSch", "OurRs",
            "OurIMNS", "MNSNAME", "MNSINN", "MNSBank", "MNSBIK", "MNSKorrSch", "MNSRs"};
}

// Requisites that pass the checks of INN, BIK and accounts, a different real
// number for each store column; the firm banks with Sberbank, the
// inspectorate with Alfa-Bank.
inline QString checkedValue(const QString &column)
{
    static const QList<std::pair<QString, QString>> values{
        {"OurINN", "7707083893"},           {"OurBIK", "044525225"},
        {"OurKorrSch", "30101810400000000225"}, {"OurRs", "40702810938000000001"},
        {"MNSINN", "7701107259"},           {"MNSBIK", "044525593"},
        {"MNSKorrSch", "30101810200000000593"}, {"MNSRs", "40702810801300000001"}};
    for (const auto &[c, v] : values) {
        if (c == column)
            return v;
    }
    return QString();
}

template <class W = QLineEdit>
W *field(QWidget *form, const QString &name)
{
    return form->findChild<W *>(name);
}

// Empties a field the way the user does: select everything, Backspace.
inline void clearField(QLineEdit *edit)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
}

inline void retype(QLineEdit *edit, const QString &text)
{
    clearField(edit);
    tarvo::test::typeText(edit, text);
}

// Shows the window modally, as the main menu does, and runs `script` inside
// its modal loop. An error box shown while the window opens is recorded in
// `errorOnShow` and closed first. A script that leaves the window open has
// it closed with Cancel. Returns the window's result. Record inside the
// script, assert afterwards.
inline int runWindow(tarvo::TfmSetup *form, const std::function<void(QWidget *)> &script,
                     tarvo::test::SeenBox *errorOnShow = nullptr)
{
    QPointer<tarvo::TfmSetup> guardForm(form);
    auto inForm = [guardForm, script](QWidget *w) {
        if (w == guardForm.data()) {
            script(w);
            if (guardForm && guardForm->isVisible())
                guardForm->reject();
        } else {
            w->close();
        }
    };
    tarvo::test::whenModal([guardForm, inForm, errorOnShow](QWidget *w) {
        if (w != guardForm.data()) {
            // The error box raised while the window was being shown.
            if (errorOnShow)
                tarvo::test::recordBox(errorOnShow)(w);
            else
                w->close();
            tarvo::test::whenModal(inForm);
            return;
        }
        inForm(w);
    });
    return form->showModal();
}

} // namespace setuptest
