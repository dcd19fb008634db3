/*
 * Builds and drives a directory list window. The constructor turns a Layout into a query, a model
 * over it and a read-only grid whose titles are sort buttons, then adds a command panel and a
 * status bar. Showing the window closes the query, resets the sort to code order through
 * ListSortRule and opens the query again; closing the window only closes it. Title clicks, store
 * renewals and the re-reads after a command all end in CheckButtons, which ties "&Изменить" and
 * "&Удалить" to an open query holding a row. Subclasses supply the three command slots and wrap
 * them with editUntilStored, currentRowStillStored and the reReadAfter methods.
 */
#include "directories/SortableListForm.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "ui/DataGrid.h"
#include "ui/FlatButton.h"
#include "ui/FormParts.h"
#include "ui/Guard.h"
#include "ui/ListSortRule.h"
#include "ui/MessageBoxes.h"
#include "ui/StoreFollower.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvo {

namespace {

constexpr int ProgressWidth = 150;
constexpr int StatusPanelWidth = 50;

} // namespace

SortableListForm::SortableListForm(const Layout &layout, QWidget *parent)
    : ui::Form(layout.objectName, layout.caption, layout.width, layout.height, parent)
    , m_layout(layout)
    , m_query(new DataSet(layout.queryName, this))
{
    ui::connectGuarded(this, &ui::Form::showing, this, &SortableListForm::FormShow);
    ui::connectGuarded(this, &ui::Form::closing, this, &SortableListForm::FormClose);
    m_query->setFieldDefs(layout.fields);
    // The code identifies a record when the list is read again.
    m_query->setKeyField(layout.columns.first().field);

    QStringList fields;
    QList<ui::GridColumn> columns;
    for (const Column &c : layout.columns) {
        // A column without a design width gets room for displayChars zeros plus 4 pixels. For
        // example, with a 7-pixel '0' and 50 characters that is 7*50+4 = 354.
        const int width = c.width > 0 ? c.width
                                      : fontMetrics().horizontalAdvance(QLatin1Char('0')) * c.displayChars + 4;
        // The index is the size of fields before this column's field is appended, so grid column c
        // reads model field c.
        ui::GridColumn column = ui::GridColumn::make(int(fields.size()), c.title, width, c.alignment);
        column.titleAlignment = Qt::AlignCenter;
        column.titleButton = true;
        column.checkBox = c.checkBox;
        // Every column is read-only and has a title button, so title clicks reach
        // gridTitleBtnClick while no cell can be edited.
        column.readOnly = true;
        columns << column;
        fields << c.field;
    }
    m_source = new DataSetModel(m_query, this);
    m_source->setObjectName(layout.sourceName);
    m_source->setFields(fields);

    m_grid = new ui::DataGrid(this);
    m_grid->setObjectName(layout.gridName);
    m_grid->setAccessibleName(layout.caption);
    m_grid->setModel(m_source);
    // The columns are set twice: this first call lets the grid measure each title, and the second
    // call below carries the widened widths.
    m_grid->setColumns(columns);
    // A column without a design width shows its whole title.
    for (qsizetype c = 0; c < columns.size(); ++c) {
        // Only auto-sized columns are widened to their title. For example, a computed width of 74
        // under a title 110 wide becomes 110; a design width of 125 is left as it is.
        if (layout.columns.at(c).width <= 0)
            columns[c].width = std::max(columns.at(c).width, m_grid->titleWidth(int(c)));
    }
    m_grid->setColumns(columns);
    m_grid->setAutoSortMarking(true);
    m_grid->setEditable(false);
    m_grid->setRowIndicatorShown(false);
    // The sort rule gets the same field list as the model, so a click on title c orders by
    // fields[c]. It also holds the select line and the code-order line that make up the query
    // text.
    m_sort = std::make_unique<ui::ListSortRule>(ui::ListSortRule::Variant::Lists, m_query, m_grid, fields,
                                                layout.selectLine, layout.codeOrderLine);
    ui::connectGuarded(m_grid, &ui::DataGrid::titleBtnClick, this, &SortableListForm::gridTitleBtnClick);
    // A double click anywhere in the cell area, below the last row included.
    m_grid->viewport()->installEventFilter(this);
    // The follower calls renewFromStore when the list may be stale; the lambda reaches the query
    // and buttons built above.
    m_follower = new ui::StoreFollower(this, [this] { renewFromStore(); });

    const ui::CommandPanel commands = ui::commandPanel(QStringLiteral("Panel1"), this);
    Panel1 = commands.frame;
    Panel1->setAccessibleName(QStringLiteral("Панель команд"));
    sbAdd = ui::panelButton(QStringLiteral("sbAdd"), QStringLiteral("&Добавить"), Panel1);
    sbChange = ui::panelButton(QStringLiteral("sbChange"), QStringLiteral("&Изменить"), Panel1);
    sbDelete = ui::panelButton(QStringLiteral("sbDelete"), QStringLiteral("&Удалить"), Panel1);
    SpeedButton4 = ui::panelButton(QStringLiteral("SpeedButton4"), QStringLiteral("&Выход"), Panel1);
    // Nothing drives it: it stays empty.
    ProgressBar1 = new QProgressBar(Panel1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setAccessibleName(QStringLiteral("Ход выполнения"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedWidth(ProgressWidth);

    QHBoxLayout *panelRow = commands.row;
    panelRow->addWidget(sbAdd);
    panelRow->addWidget(sbChange);
    panelRow->addWidget(sbDelete);
    panelRow->addStretch(1);
    panelRow->addWidget(ProgressBar1);
    panelRow->addSpacing(8);
    panelRow->addWidget(SpeedButton4);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAccessibleName(QStringLiteral("Строка состояния"));
    for (int i = 0; i < 2; ++i) {
        // Two panels nothing writes to.
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i + 1));
        panel->setFixedWidth(StatusPanelWidth);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(panel);
    }

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(m_grid, 1);
    main->addWidget(Panel1);
    main->addWidget(StatusBar1);

    ui::connectGuarded(sbAdd, &QToolButton::clicked, this, &SortableListForm::sbAddClick);
    ui::connectGuarded(sbChange, &QToolButton::clicked, this, &SortableListForm::sbChangeClick);
    ui::connectGuarded(sbDelete, &QToolButton::clicked, this, &SortableListForm::sbDeleteClick);
    // The exit button is the only one connected without connectGuarded; its slot only calls
    // close().
    connect(SpeedButton4, &QToolButton::clicked, this, &SortableListForm::SpeedButton4Click);
}

SortableListForm::~SortableListForm() = default;

void SortableListForm::FormShow()
{
    // The query is closed before prepareShow so that the code order it sets is the one the
    // following open reads with.
    m_query->close();
    m_sort->prepareShow();
    openQuery();
    CheckButtons();
}

void SortableListForm::openQuery()
{
    try {
        m_query->open();
    } catch (...) {
        // The list stays closed and empty: "&Изменить" and "&Удалить" have no
        // row to work on, whatever they were before.
        CheckButtons();
        // The error is rethrown, so callers see it. reRead's callers then skip their own
        // CheckButtons, which has already run here.
        throw;
    }
}

void SortableListForm::FormClose()
{
    m_query->close();
}

void SortableListForm::CheckButtons()
{
    // Both conditions are needed: a closed query and an open but empty one both disable the two
    // row commands.
    const bool rows = m_query->isActive() && !m_query->isEmpty();
    sbChange->setEnabled(rows);
    // Delete always takes the state just given to change.
    sbDelete->setEnabled(sbChange->isEnabled());
}

void SortableListForm::SpeedButton4Click()
{
    close();
}

void SortableListForm::gridTitleBtnClick(int column, ui::SortMarker markerAtClick)
{
    // The row count does not change: the buttons stay as they are, unless
    // the re-read fails and leaves no row to work on.
    try {
        m_sort->titleClick(column, markerAtClick);
    } catch (...) {
        CheckButtons();
        throw;
    }
}

void SortableListForm::gridDblClick()
{
    // Because this is tied to sbChange, a double click on an empty or closed list does nothing.
    if (sbChange->isEnabled())
        sbChangeClick();
}

bool SortableListForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left double click on the viewport is taken. It is consumed (true is returned), so the
    // grid does not also handle it; every other event goes to the base filter.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The command runs under ui::guard because this path is a filter, not a guarded signal
        // connection.
        ui::guard([this] { gridDblClick(); });
        return true;
    }
    return ui::Form::eventFilter(watched, event);
}

bool SortableListForm::editUntilStored(ui::Form *dialog, const std::function<void()> &store)
{
    // A refusal is shown before the dialog comes back with the entry.
    while (dialog->showModal() == QDialog::Accepted) {
        // A refused store keeps the loop going, and showModal shows the dialog again with its
        // entry. A cancel leaves the loop with false.
        if (ui::guard(store))
            return true;
    }
    return false;
}

void SortableListForm::renewFromStore()
{
    // renew returns false when nothing was read again; the buttons are then left as they were.
    if (m_query->renew())
        CheckButtons();
}

bool SortableListForm::currentRowStillStored(const QString &goneText)
{
    // The key is taken before renew. Afterwards, the same key at a valid row means the record
    // survived. For example, a cursor on code 12 that lands on code 13 after the renew fails the
    // test.
    const QVariant key = m_query->bookmark().key;
    bool renewed = false;
    try {
        renewed = m_query->renew();
    } catch (...) {
        CheckButtons();
        throw;
    }
    if (!renewed)
        return true;   // nothing committed since the list was read
    CheckButtons();
    // A row below 0 means the renewed list has no current row, for instance because it is now
    // empty.
    if (m_query->row() >= 0 && m_query->bookmark().key == key)
        return true;
    // The message comes after the renew and CheckButtons, so the list behind it already shows what
    // the store holds.
    ui::showMessage(this, goneText);
    return false;
}

void SortableListForm::reRead()
{
    m_query->close();
    openQuery();
}

void SortableListForm::reReadAfterAdd()
{
    // reRead leaves the button state to the caller, and CheckButtons is reached only when the open
    // succeeded.
    reRead();
    CheckButtons();
}

void SortableListForm::reReadAfterDelete()
{
    reRead();
    CheckButtons();
}

void SortableListForm::reReadAfterChange()
{
    // The row number is taken before the close, because the close loses the cursor. A value of -1
    // (no row) skips the move below.
    const int row = m_query->row();
    reRead();
    if (row >= 0)
        m_query->gotoRowNumber(row);
    CheckButtons();
}

} // namespace tarvo
