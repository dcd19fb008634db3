#pragma once

#include <QPointer>
#include <QWidget>

namespace tarvo {
class DataSet;
}

namespace tarvo::ui {

class DataGrid;
class FlatButton;

// A flat record navigator over a data set with the buttons insert, delete,
// edit, post and cancel, in this order (objectNames nbInsert, nbDelete,
// nbEdit, nbPost, nbCancel). Each button follows the data set's state:
// insert while the data set is open, delete while it holds a row, edit while
// a row is browsed, post and cancel while a row is being edited or inserted.
// Insert puts a new row in front of the current one; delete deletes at once,
// without a question. Disabling the navigator disables all its buttons.
//
// With the grid that edits the data set's rows in place, a cell editor that
// holds a changed text counts as an edit: post and cancel are enabled, post
// hands the text to the row and posts it, cancel gives both up. Edit is
// available whenever no row is being edited (on an empty data set it starts
// a new row).
// Errors of a command are shown in the error box.
class DbNavigator : public QWidget
{
    Q_OBJECT
public:
    explicit DbNavigator(QWidget *parent = nullptr);

    void setDataSet(DataSet *dataSet);
    DataSet *dataSet() const { return m_dataSet; }
    // The grid whose cell editors the buttons follow.
    void setGrid(DataGrid *grid);

    FlatButton *insertButton() const { return m_insert; }
    FlatButton *deleteButton() const { return m_delete; }
    FlatButton *editButton() const { return m_edit; }
    FlatButton *postButton() const { return m_post; }
    FlatButton *cancelButton() const { return m_cancel; }

    // Sets the buttons after the data set's state (done on its signals).
    void updateButtons();

private:
    enum class Command { Insert, Delete, Edit, Post, Cancel };

    FlatButton *addButton(const char *name, const QString &hint);
    void run(Command command);

    bool editorPending() const;

    DataSet *m_dataSet = nullptr;
    QPointer<DataGrid> m_grid;
    QMetaObject::Connection m_gridConnection;
    QList<QMetaObject::Connection> m_connections;
    FlatButton *m_insert;
    FlatButton *m_delete;
    FlatButton *m_edit;
    FlatButton *m_post;
    FlatButton *m_cancel;
};

} // namespace tarvo::ui
