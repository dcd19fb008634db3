#include "setup/SetupUnit.h"

#include "data/DataSet.h"
#include "data/Money.h"
#include "data/RecordCheck.h"
#include "data/WriteTransaction.h"
#include "setup/Requisites.h"
#include "setup/SetupFields.h"
#include "setup/SetupSql.h"
#include "ui/CalcEdit.h"
#include "ui/FlatButton.h"
#include "ui/FormParts.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"
#include "ui/StoreFollower.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tarvo {

namespace {

struct Requisite
{
    const char *edit;
    const char *caption;
    const char *field;
};

// The rows of the window from top to bottom: the first eight under
// "Наши реквизиты", the rest under "Реквизиты МНС".
constexpr int OurRequisiteCount = 8;
constexpr Requisite Requisites[TfmSetup::RequisiteCount] = {
    {"deReq1", "Наименование", "OurName"},
    {"deReq2", "ИНН", "OurINN"},
    {"deReq3", "Наименование Банка", "OurBank"},
    {"deReq4", "ФИО ответственного лица", "OurFIO"},
    {"deReq5", "Телефон", "OurTel"},
    {"deReq6", "БИК", "OurBIK"},
    {"deReq7", "Корр. счет", "OurKorrSch"},
    {"deReq8", "Расчетный счет", "OurRs"},
    {"deReq9", "Номер", "OurIMNS"},
    {"deReq10", "Наименование", "MNSNAME"},
    {"deReq11", "ИНН", "MNSINN"},
    {"deReq12", "Наименование Банка", "MNSBank"},
    {"deReq13", "БИК", "MNSBIK"},
    {"deReq14", "Корр. счет", "MNSKorrSch"},
    {"deReq15", "Расчетный счет", "MNSRs"},
};

constexpr int CaptionWidth = 185;
constexpr int RowHeight = 23;

// A font carrying only the regular weight, so that an edit inside a bold
// group box follows the program's font.
QFont regularFont()
{
    QFont f;
    f.setBold(false);
    return f;
}

} // namespace

TfmSetup::TfmSetup(QWidget *parent)
    : ui::Form(QStringLiteral("fmSetup"), QStringLiteral("Настройка"), 756, 533, parent)
    , aqSetup(new DataSet(QStringLiteral("aqSetup"), this))
{
    ui::connectGuarded(this, &ui::Form::showing, this, &TfmSetup::FormShow);
    ui::connectGuarded(this, &ui::Form::closing, this, &TfmSetup::FormClose);
    // The table has no key: the row is found by all its former values.
    aqSetup->setSql({QString::fromLatin1(sql::SetupSelect)});
    aqSetup->setUpdateTable(QStringLiteral("SETUP"), QString());
    new ui::StoreFollower(this, [this] { renewFromStore(); });

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->setSpacing(6);

    const auto addGroup = [&](const QString &title, int from, int to) {
        auto *box = new QGroupBox(title, this);
        box->setFont(ui::boldFont());
        auto *rows = new QVBoxLayout(box);
        rows->setContentsMargins(6, 4, 6, 6);
        rows->setSpacing(2);
        for (int i = from; i < to; ++i) {
            const Requisite &r = Requisites[i];
            auto *edit = new QLineEdit(box);
            edit->setObjectName(QString::fromLatin1(r.edit));
            edit->setFont(regularFont());
            edit->setMaxLength(RequisiteLength);
            edit->setFixedHeight(RowHeight);
            connect(edit, &QLineEdit::textChanged, this, &TfmSetup::deReq1Change);
            deReq[size_t(i)] = edit;

            // The raised caption box in front of the edit.
            auto *caption = new QLabel(QString::fromUtf8(r.caption), box);
            caption->setFrameStyle(QFrame::Panel | QFrame::Raised);
            caption->setLineWidth(1);
            caption->setIndent(4);
            caption->setFixedSize(CaptionWidth, RowHeight);
            caption->setBuddy(edit);

            auto *row = new QHBoxLayout;
            row->setSpacing(2);
            row->addWidget(caption);
            row->addWidget(edit, 1);
            rows->addLayout(row);
        }
        main->addWidget(box);
    };
    addGroup(QStringLiteral("Наши реквизиты"), 0, OurRequisiteCount);
    addGroup(QStringLiteral("Реквизиты МНС"), OurRequisiteCount, RequisiteCount);
    main->addStretch(1);

    QLabel *rateLabel = ui::boldLabel(QStringLiteral("Ставка НсП"), this);
    rdbceNsp = new ui::CalcEdit(this);
    rdbceNsp->setObjectName(QStringLiteral("rdbceNsp"));
    rdbceNsp->setMaxDecimals(2);
    rdbceNsp->setFixedSize(121, RowHeight);
    rateLabel->setBuddy(rdbceNsp);
    connect(rdbceNsp, &ui::CalcEdit::valueChanged, this, &TfmSetup::deReq1Change);

    rsbOk = ui::FlatButton::ok(this);
    rsbOk->setFixedSize(90, 33);
    ui::connectGuarded(rsbOk, &QToolButton::clicked, this, &TfmSetup::rsbOkClick);
    RxSpeedButton2 = ui::FlatButton::cancel(this);
    RxSpeedButton2->setFixedSize(90, 33);
    connect(RxSpeedButton2, &QToolButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(6);
    bottom->addSpacing(8);
    bottom->addWidget(rateLabel);
    bottom->addWidget(rdbceNsp);
    bottom->addStretch(1);
    bottom->addWidget(rsbOk);
    bottom->addWidget(RxSpeedButton2);
    main->addLayout(bottom);

    for (int i = 1; i < RequisiteCount; ++i)
        setTabOrder(deReq[size_t(i - 1)], deReq[size_t(i)]);
    setTabOrder(deReq[RequisiteCount - 1], rdbceNsp);

    CheckOk();
}

void TfmSetup::FormShow()
{
    // Empty fields first: when the row cannot be read they stay empty and
    // "&OK" stays disabled.
    clearEntries();
    aqSetup->close();
    CheckOk();
    aqSetup->open();
    showRow();
    CheckOk();
}

void TfmSetup::FormClose()
{
    // Whatever was not saved is dropped with the data set.
    aqSetup->cancel();
    aqSetup->close();
}

void TfmSetup::rsbOkClick()
{
    if (!rsbOk->isEnabled())
        return;
    if (!requisitesAccepted())
        return;
    // The row is compared with what the store holds and written in one
    // transaction: another program's change since the window read the row
    // is not written over unasked. A write over it follows its answer at
    // once; taking the stored values puts them into the changed fields and
    // the window stays open.
    for (;;) {
        try {
            WriteTransaction transaction(aqSetup->connection());
            if (!aqSetup->isEmpty())
                record::checkUnchanged(aqSetup->connection(), setupRecord(), QStringLiteral("Настройки"));
            saveRow();
            transaction.commit();
            break;
        } catch (const record::Conflict &conflict) {
            aqSetup->cancel();
            if (conflict.deleted())
                throw;
            const bool overwrite = ui::askOverwrite(this, conflict.message());
            if (!overwrite)
                takeStored(conflict.stored(), conflict.changed());
            // The row the next save compares with and writes over: the
            // stored one.
            aqSetup->close();
            aqSetup->open();
            if (!overwrite)
                return;
        } catch (...) {
            // The store refused the row: the row goes back to what the store
            // holds, the refusal is reported and the window stays open with the
            // entries. A row posted in a transaction that then failed is read
            // again, as nothing of it was written.
            const bool posted = !aqSetup->isEditing();
            aqSetup->cancel();
            if (posted) {
                ui::guard([this] {
                    aqSetup->close();
                    aqSetup->open();
                });
            }
            throw;
        }
    }
    accept();
}

record::Record TfmSetup::setupRecord() const
{
    record::Record r{QStringLiteral("SETUP"), QString(), QVariant(), {}};
    for (int i = 0; i < RequisiteCount; ++i) {
        const QString field = QString::fromLatin1(Requisites[i].field);
        const QString group = i < OurRequisiteCount ? QStringLiteral("Наши реквизиты") : QStringLiteral("Реквизиты МНС");
        r.fields.append({field, group + QStringLiteral(": ") + QString::fromUtf8(Requisites[i].caption),
                         FieldType::Text, aqSetup->value(field)});
    }
    r.fields.append({fields::setup::Rate, QStringLiteral("Ставка НсП"), FieldType::Currency,
                     aqSetup->value(fields::setup::Rate)});
    return r;
}

void TfmSetup::takeStored(const QList<record::Field> &stored, const QList<int> &changed)
{
    for (int i : changed) {
        if (i < RequisiteCount)
            deReq[size_t(i)]->setText(stored[i].value.toString());
        else
            rdbceNsp->setValue(stored[i].value.isNull() ? Money() : stored[i].value.value<Money>());
    }
    CheckOk();
}

bool TfmSetup::requisitesAccepted()
{
    using requisites::Requisite;
    struct PartyEdits
    {
        const char *title;
        const char *inn;
        const char *bik;
        const char *correspondent;
        const char *settlement;
    };
    const PartyEdits parties[] = {{"Наши реквизиты", "OurINN", "OurBIK", "OurKorrSch", "OurRs"},
                                  {"Реквизиты МНС", "MNSINN", "MNSBIK", "MNSKorrSch", "MNSRs"}};
    QStringList texts;
    QLineEdit *first = nullptr;
    for (const PartyEdits &p : parties) {
        const requisites::Party party{QString::fromUtf8(p.title), edit(p.inn)->text(), edit(p.bik)->text(),
                                      edit(p.correspondent)->text(), edit(p.settlement)->text()};
        for (const requisites::Problem &problem : requisites::check(party)) {
            texts << problem.text;
            if (first)
                continue;
            switch (problem.requisite) {
            case Requisite::Inn: first = edit(p.inn); break;
            case Requisite::Bik: first = edit(p.bik); break;
            case Requisite::CorrespondentAccount: first = edit(p.correspondent); break;
            case Requisite::SettlementAccount: first = edit(p.settlement); break;
            }
        }
    }
    if (texts.isEmpty())
        return true;
    const bool keep = ui::askYesNo(this, QStringLiteral("Реквизиты не прошли проверку:\n%1\n\nСохранить всё равно?")
                                             .arg(texts.join(QLatin1Char('\n'))));
    if (!keep && first)
        first->setFocus();
    return keep;
}

QLineEdit *TfmSetup::edit(const char *field) const
{
    for (int i = 0; i < RequisiteCount; ++i) {
        if (qstrcmp(Requisites[i].field, field) == 0)
            return deReq[size_t(i)];
    }
    return nullptr;
}

void TfmSetup::deReq1Change()
{
    CheckOk();
}

void TfmSetup::CheckOk()
{
    bool enabled = aqSetup->isActive() && !rdbceNsp->value().isZero();
    for (const QLineEdit *edit : deReq)
        enabled = enabled && !edit->text().isEmpty();
    rsbOk->setEnabled(enabled);
}

void TfmSetup::clearEntries()
{
    for (QLineEdit *edit : deReq)
        edit->clear();
    rdbceNsp->clear();
}

void TfmSetup::showRow()
{
    // The window shows the first row; with none the fields stay empty and
    // the first save inserts it.
    if (aqSetup->isEmpty())
        return;
    aqSetup->first();
    for (int i = 0; i < RequisiteCount; ++i)
        deReq[size_t(i)]->setText(aqSetup->asString(QString::fromLatin1(Requisites[i].field)));
    rdbceNsp->setValue(aqSetup->asMoney(fields::setup::Rate));
}

void TfmSetup::saveRow()
{
    aqSetup->edit();
    for (int i = 0; i < RequisiteCount; ++i)
        aqSetup->setValue(QString::fromLatin1(Requisites[i].field), deReq[size_t(i)]->text());
    aqSetup->setValue(fields::setup::Rate, QVariant::fromValue(rdbceNsp->value()));
    aqSetup->post();
}

bool TfmSetup::entriesAsShown() const
{
    const bool row = aqSetup->isActive() && !aqSetup->isEmpty();
    for (int i = 0; i < RequisiteCount; ++i) {
        const QString shown = row ? aqSetup->asString(QString::fromLatin1(Requisites[i].field)) : QString();
        if (deReq[size_t(i)]->text() != shown)
            return false;
    }
    return rdbceNsp->value() == (row ? aqSetup->asMoney(fields::setup::Rate) : Money());
}

void TfmSetup::renewFromStore()
{
    if (!aqSetup->isActive() || aqSetup->isEditing() || !aqSetup->isStale() || !entriesAsShown())
        return;
    aqSetup->refresh();
    clearEntries();
    showRow();
    CheckOk();
}

} // namespace tarvo
