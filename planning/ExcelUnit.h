#pragma once

#include "ui/Form.h"

class QPushButton;

namespace tarvo {

namespace planning {
class WorkbookDocument;
class WorkbookView;
} // namespace planning

// The window "Планирование налогового  бремени": the planning workbook,
// live, across the top (OleContainer1) and "OK" below. The workbook is built
// with the window at start-up and lives as long as it: changes stay for the
// rest of the run and are gone at exit. Nothing saves it, except on request
// into an .xlsx file of the user's choice.
class TfmOle : public ui::Form
{
    Q_OBJECT
public:
    explicit TfmOle(QWidget *parent = nullptr);

    planning::WorkbookDocument *document() const { return m_document; }
    planning::WorkbookView *container() const { return OleContainer1; }

    // Asks for a file name and saves the workbook as it stands there.
    void exportWorkbook();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    planning::WorkbookDocument *m_document;
    planning::WorkbookView *OleContainer1;   // the workbook's sheet, filling the window
    QPushButton *BitBtn1;                    // "OK" under the sheet: closes the window
};

} // namespace tarvo
