/*
 * Shows the planning workbook in a window with an OK button below it, and saves the workbook to an
 * .xlsx file when the view asks. The constructor builds the workbook document from
 * makePlanningWorkbook, puts a view on it and connects the view's export request to
 * exportWorkbook. resizeEvent keeps the view at a fixed height across the top and centres the
 * button in the strip left below it.
 */
#include "planning/ExcelUnit.h"

#include "planning/PlanningWorkbook.h"
#include "planning/WorkbookError.h"
#include "planning/XlsxExport.h"
#include "planning/ui/WorkbookDocument.h"
#include "planning/ui/WorkbookView.h"
#include "ui/Glyphs.h"
#include "ui/Guard.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>

namespace tarvo {

namespace {
// The workbook view's height in pixels; whatever height the window has beyond it becomes the
// button's strip.
constexpr int ContainerHeight = 505;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
} // namespace

TfmOle::TfmOle(QWidget *parent)
    : ui::Form(QStringLiteral("fmOle"), QStringLiteral("Планирование налогового  бремени"), 875, 584, parent)
    , m_document(new planning::WorkbookDocument(planning::makePlanningWorkbook(), this))
{
    // The button first: it is first in the tab order, ahead of the workbook
    // and every control inside it.
    BitBtn1 = new QPushButton(ui::glyphs::ok(), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFixedSize(ButtonWidth, ButtonHeight);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    OleContainer1 = new planning::WorkbookView(m_document, this);
    OleContainer1->setObjectName(QStringLiteral("OleContainer1"));

    ui::connectGuarded(OleContainer1, &planning::WorkbookView::exportRequested, this, &TfmOle::exportWorkbook);

    setTabOrder(BitBtn1, OleContainer1);
    BitBtn1->setFocus();
}

void TfmOle::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    ui::guard([this] {
        // The container across the top at its full width, the button centred
        // in the strip below it.
        OleContainer1->setGeometry(0, 0, width(), ContainerHeight);
        // At the window's 584 pixels the strip is 79, so the button sits at y = 505 + 27 = 532 and
        // x = (875 - 75) / 2 = 400. Below 530 pixels the strip stays at 25 and the button falls
        // outside the visible area.
        const int strip = std::max(ButtonHeight, height() - ContainerHeight);
        BitBtn1->move((width() - ButtonWidth) / 2, ContainerHeight + (strip - ButtonHeight) / 2);
    });
}

void TfmOle::exportWorkbook()
{
    QFileDialog dialog(this, QStringLiteral("Сохранить книгу"), QDir::currentPath(),
                       QStringLiteral("Книга Excel (*.xlsx)"));
    dialog.setObjectName(QStringLiteral("sdWorkbook"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension is saved with .xlsx added.
    dialog.setDefaultSuffix(QStringLiteral("xlsx"));
    dialog.selectFile(QStringLiteral("Планирование налогового бремени.xlsx"));
    // Cancelling, or accepting with no file chosen, saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    try {
        planning::exportWorkbookXlsx(m_document->book(), dialog.selectedFiles().constFirst());
    } catch (const UserError &e) {
        ui::showErrorBox(e.message());
    }
}

} // namespace tarvo
