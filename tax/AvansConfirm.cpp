/*
 * Builds the shared confirmation form from a Design, which supplies the query text, its field
 * definitions, the two fields to show, the question and its colour. The form's own DataSet feeds a
 * DataSetModel narrowed to the period and amount fields. The two sunken labels copy columns 0 and
 * 1 of the model's first row each time the model resets or its data changes. Nothing here opens or
 * closes the query: the caller does, and the boxes follow.
 */
#include "tax/AvansConfirm.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "ui/FlatButton.h"
#include "ui/FormParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// Fixed pixel height of each sunken box; with the 2-pixel margins of its layout this leaves 21
// pixels for the label.
constexpr int BoxHeight = 25;

// A sunken box with a centred text inside.
QFrame *sunkenBox(const char *name, const char *textName, QLabel **text, QWidget *parent)
{
    // The frame is parented to the form and the label to the frame, so Qt deletes both with the
    // form. The label's pointer goes back through `text` so that showRow can set it later.
    auto *box = new QFrame(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setLineWidth(1);
    box->setFixedHeight(BoxHeight);
    *text = new QLabel(box);
    (*text)->setObjectName(QString::fromLatin1(textName));
    (*text)->setAlignment(Qt::AlignCenter);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(*text);
    return box;
}

} // namespace

AvansConfirm::AvansConfirm(const Design &design, QWidget *parent)
    : ui::Form(design.objectName, QStringLiteral("Авансовый платеж налога с продаж"), design.width, 217, parent)
    , m_aqAvans(new DataSet(QStringLiteral("aqAvans"), this))
{
    m_aqAvans->setSql({design.select});
    m_aqAvans->setFieldDefs(design.fields);
    dsAvans = new DataSetModel(m_aqAvans, this);
    dsAvans->setObjectName(QStringLiteral("dsAvans"));
    // The order here fixes the columns: 0 is the period field and 1 the amount field, the indices
    // showRow reads.
    dsAvans->setFields({design.periodField, design.amountField});

    Label3 = ui::boldLabel(design.question, this, QStringLiteral("Label3"));
    QFont large = Label3->font();
    large.setPointSize(12);
    Label3->setFont(large);
    QPalette palette = Label3->palette();
    palette.setColor(QPalette::WindowText, design.colour);
    Label3->setPalette(palette);
    Label3->setAlignment(Qt::AlignCenter);
    Label1 = ui::boldLabel(QStringLiteral("Период"), this, QStringLiteral("Label1"));
    Panel1 = sunkenBox("Panel1", "DBText1", &DBText1, this);
    Label2 = ui::boldLabel(QStringLiteral("Сумма"), this, QStringLiteral("Label2"));
    Panel2 = sunkenBox("Panel2", "DBText2", &DBText2, this);

    const ui::OkCancelRow buttons = ui::okCancelRow(this);
    rsbOk = buttons.ok;
    RxSpeedButton2 = buttons.cancel;

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(12, 10, 12, 10);
    main->setSpacing(2);
    main->addWidget(Label3);
    main->addSpacing(8);
    main->addWidget(Label1);
    main->addWidget(Panel1);
    main->addSpacing(6);
    main->addWidget(Label2);
    main->addWidget(Panel2);
    main->addStretch(1);
    main->addLayout(buttons.row);

    // The boxes follow the query's first row as it opens and closes.
    connect(dsAvans, &QAbstractItemModel::modelReset, this, &AvansConfirm::showRow);
    connect(dsAvans, &QAbstractItemModel::dataChanged, this, &AvansConfirm::showRow);
    // Sets the boxes from the model's state at construction instead of waiting for the first
    // reset.
    showRow();
}

QString AvansConfirm::periodText() const
{
    return DBText1->text();
}

QString AvansConfirm::amountText() const
{
    return DBText2->text();
}

void AvansConfirm::showRow()
{
    // With no row, either a closed query or an empty one, both boxes are cleared so no earlier
    // advance stays on view.
    const bool row = dsAvans->rowCount() > 0;
    DBText1->setText(row ? dsAvans->index(0, 0).data().toString() : QString());
    DBText2->setText(row ? dsAvans->index(0, 1).data().toString() : QString());
}

} // namespace tarvo
