#pragma once

#include "data/FieldDef.h"
#include "ui/Form.h"

#include <QColor>
#include <QList>

class QFrame;
class QLabel;

namespace tarvo {

class DataSet;
class DataSetModel;

namespace ui {
class FlatButton;
} // namespace ui

// What the two confirmations of the advances window share: a question in
// bold 12 pt colour, "Период" over a sunken box and "Сумма" over another,
// each box showing a field of the first row of the dialog's query
// `aqAvans` through its data source `dsAvans`, and "&OK" / "&Cancel" at the
// bottom. The advances window opens and closes the query; the dialog only
// shows it. OK is always enabled; the close box counts as Cancel.
class AvansConfirm : public ui::Form
{
    Q_OBJECT
public:
    struct Design
    {
        QString objectName;
        int width = 300;
        QString question;
        QColor colour;
        QString select;
        QList<FieldDef> fields;
        QString periodField;
        QString amountField;
    };

    AvansConfirm(const Design &design, QWidget *parent = nullptr);

    DataSet *aqAvans() const { return m_aqAvans; }
    // What the two boxes show now.
    QString periodText() const;
    QString amountText() const;

private:
    void showRow();

    DataSet *m_aqAvans;
    DataSetModel *dsAvans;

protected:
    QLabel *Label3;    // the question at the top, large and coloured
    QLabel *Label1;    // the caption "Период"
    QLabel *Label2;    // the caption "Сумма"
    QFrame *Panel1;    // the sunken box around DBText1
    QFrame *Panel2;    // the sunken box around DBText2
    QLabel *DBText1;   // the advance's period, from the query's first row
    QLabel *DBText2;   // the advance's amount, from the query's first row
    ui::FlatButton *rsbOk;
    ui::FlatButton *RxSpeedButton2;   // "&Cancel"
};

} // namespace tarvo
