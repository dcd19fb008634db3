#pragma once

#include "tax/Period.h"

#include <QWidget>

namespace tarvo {

class NspReport;

// The report holder of the tax return: a window that is never shown; it
// owns the return `qrNsp`, its queries `aqSetup`, `aqAvans` and `aqNsp`,
// and the balance items `Doplata` and `Zachet` with their switches.
class TRepNsp : public QWidget
{
    Q_OBJECT
public:
    explicit TRepNsp(QWidget *parent = nullptr);

    NspReport *qrNsp() const { return m_report; }

    // Shows the return of `period` in the modal preview and returns when the
    // user closes it: opens aqSetup, aqAvans and aqNsp (the last two with
    // the period's first and last day), decides which balance amount
    // prints, previews, and closes the three queries, also when something
    // failed. An error of the store is thrown for the caller's error box; no
    // preview opens then.
    void print(const Period &period);

private:
    NspReport *m_report;
};

} // namespace tarvo
