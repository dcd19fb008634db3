/*
 * Builds a row of five icon-only buttons that drive a DataSet and follow its state. setDataSet and
 * setGrid attach the data set and the grid, and all their signals lead to updateButtons.
 * updateButtons sets each button's enabled state from whether the set is active, whether it holds
 * rows, and whether the set or a grid cell editor holds an edit. A click goes through run, which
 * first settles the grid's cell editor by committing it, dropping it or leaving it. It then calls
 * the matching data set command and refreshes the buttons whether the command succeeds or throws.
 */
#include "ui/DbNavigator.h"

#include "data/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FlatButton.h"
#include "ui/Glyphs.h"
#include "ui/Guard.h"

#include <QHBoxLayout>

namespace tarvo::ui {

namespace {
// Side of each square navigator button, in pixels.
constexpr int ButtonSize = 25;
} // namespace

DbNavigator::DbNavigator(QWidget *parent)
    : QWidget(parent)
{
    // Zero margins and spacing keep the five buttons flush, so the navigator is exactly five
    // button widths wide.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_insert = addButton("nbInsert", QStringLiteral("Добавить запись"));
    m_delete = addButton("nbDelete", QStringLiteral("Удалить запись"));
    m_edit = addButton("nbEdit", QStringLiteral("Изменить запись"));
    m_post = addButton("nbPost", QStringLiteral("Сохранить изменения"));
    m_cancel = addButton("nbCancel", QStringLiteral("Отменить изменения"));
    m_insert->setIcon(glyphs::plus());
    m_delete->setIcon(glyphs::minus());
    m_edit->setIcon(glyphs::edit());
    m_post->setIcon(glyphs::ok());
    m_cancel->setIcon(glyphs::cancel());
    // The order of this list is the left-to-right order of the buttons.
    for (FlatButton *b : {m_insert, m_delete, m_edit, m_post, m_cancel})
        row->addWidget(b);
    // With a fixed policy the navigator keeps the size of its buttons and is not stretched by the
    // parent's layout.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // Each click goes through connectGuarded, so an exception that run rethrows ends in that
    // guarded connection.
    connectGuarded(m_insert, &FlatButton::clicked, this, [this] { run(Command::Insert); });
    connectGuarded(m_delete, &FlatButton::clicked, this, [this] { run(Command::Delete); });
    connectGuarded(m_edit, &FlatButton::clicked, this, [this] { run(Command::Edit); });
    connectGuarded(m_post, &FlatButton::clicked, this, [this] { run(Command::Post); });
    connectGuarded(m_cancel, &FlatButton::clicked, this, [this] { run(Command::Cancel); });
    // With no data set yet, active is false, so all five buttons start disabled.
    updateButtons();
}

// Every button gets the same square size, the icon-only style, and the hint as both tooltip and
// accessible name; the caller sets the icon.
FlatButton *DbNavigator::addButton(const char *name, const QString &hint)
{
    auto *button = new FlatButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setFixedSize(ButtonSize, ButtonSize);
    return button;
}

void DbNavigator::setDataSet(DataSet *dataSet)
{
    // The old connections are dropped first, so a replaced data set no longer updates this
    // navigator.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        // Every data set signal that can change which commands apply ends in updateButtons.
        for (auto signal : {&DataSet::stateChanged, &DataSet::reset, &DataSet::rowsRenewed, &DataSet::afterOpen, &DataSet::afterClose,
                            &DataSet::afterDelete, &DataSet::afterInsert, &DataSet::afterPost})
            m_connections << connect(dataSet, signal, this, &DbNavigator::updateButtons);
        // Moving to another row also refreshes the buttons.
        m_connections << connect(dataSet, &DataSet::currentRowChanged, this, &DbNavigator::updateButtons);
        // m_dataSet is a plain pointer, so it is cleared when the data set is destroyed; run then
        // sees null and the buttons fall back to all disabled.
        m_connections << connect(dataSet, &QObject::destroyed, this, [this] {
            m_dataSet = nullptr;
            m_connections.clear();
            updateButtons();
        });
    }
    updateButtons();
}

void DbNavigator::setGrid(DataGrid *grid)
{
    // On the first call m_gridConnection holds no connection, and disconnect simply returns false.
    disconnect(m_gridConnection);
    m_grid = grid;
    if (grid)
        m_gridConnection = connect(grid, &DataGrid::pendingEditChanged, this, &DbNavigator::updateButtons);
    updateButtons();
}

bool DbNavigator::editorPending() const
{
    // m_grid is a QPointer, so a destroyed grid reads as null here and counts as no pending edit.
    return m_grid && m_grid->hasPendingEdit();
}

void DbNavigator::updateButtons()
{
    // Example: an open set with rows, browsed, with no changed cell editor, enables insert, delete
    // and edit and disables post and cancel. Once an editor holds changed text, editing becomes
    // true, so edit turns off and post and cancel turn on. On an open but empty set, only delete
    // is off among insert, delete and edit.
    const bool active = m_dataSet && m_dataSet->isActive();
    const bool editing = active && (m_dataSet->isEditing() || editorPending());
    const bool hasRow = active && !m_dataSet->isEmpty();
    m_insert->setEnabled(active);
    m_delete->setEnabled(hasRow);
    m_edit->setEnabled(active && !editing);
    m_post->setEnabled(editing);
    m_cancel->setEnabled(editing);
}

void DbNavigator::run(Command command)
{
    // Without a data set the command is dropped.
    DataSet *ds = m_dataSet;
    if (!ds)
        return;
    // A cell editor's text belongs to its row: posted with it (also before
    // an insert, which posts the row first), given up with it.
    const bool keepsRow = command == Command::Post || command == Command::Insert;
    // The editor's text is committed before the data set command, so it lands in the row that post
    // or insert then posts; if the grid refuses it, the data set is not touched.
    if (m_grid && keepsRow && !m_grid->commitEdit()) {
        updateButtons();
        return;   // refused: the grid shows why, the editor keeps the text
    }
    // Delete and Cancel throw the editor's text away first, so it is not written into a row that
    // is being removed or reverted; Edit leaves an open editor as it is.
    if (m_grid && !keepsRow && command != Command::Edit)
        m_grid->cancelEdit();
    try {
        switch (command) {
        case Command::Insert:
            ds->insert();
            break;
        case Command::Delete:
            ds->remove();
            break;
        case Command::Edit:
            ds->edit();
            break;
        case Command::Post:
            ds->post();
            break;
        case Command::Cancel:
            ds->cancel();
            break;
        }
    } catch (...) {
        // Refused: the buttons follow the state the data set kept.
        updateButtons();
        // The exception is rethrown after the refresh, so the error still reaches whoever invoked
        // the click handler.
        throw;
    }
    // The buttons are refreshed after a successful command whether or not the data set emitted a
    // signal.
    updateButtons();
}

} // namespace tarvo::ui
