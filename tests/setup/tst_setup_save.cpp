// Saving the SETUP row from the setup window: OK in place, Cancel and the
// close box writing nothing, the first row of an empty table, refusals of the
// store and a window without a store.
#include "tests/common/TestMain.h"
#include "SetupHarness.h"

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "data/DataSet.h"
#include "tests/common/WindowWorld.h"
#include "ui/CalcEdit.h"

#include <QDir>
#include <QFile>
#include <QAbstractButton>
#include <QLocale>

#include <memory>

using namespace tarvo;
using namespace setuptest;
using namespace tarvo::test;

namespace {

// Distinct values per requisite, so that a value in the wrong column shows;
// INNs, BIKs and accounts that pass their checks.
QStringList enteredValues()
{
    QStringList values;
    const QStringList columns = requisiteColumns();
    for (int i = 1; i <= TfmSetup::RequisiteCount; ++i) {
        const QString checked = checkedValue(columns[i - 1]);
        values << (checked.isEmpty() ? QStringLiteral("Реквизит №%1 «ООО»").arg(i) : checked);
    }
    return values;
}

// What fillStoredRow() writes into a column.
QString storedValue(const QString &column)
{
    const QString checked = checkedValue(column);
    return checked.isEmpty() ? column + QStringLiteral(" значение") : checked;
}

} // namespace

class TestSetupSave : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        m_dm = std::make_unique<TDM>(Connection::workingFolderStore());
        m_form = std::make_unique<TfmSetup>();
    }
    void cleanupTestCase()
    {
        m_form.reset();
        m_dm.reset();
    }
    void init()
    {
        m_folder = std::make_unique<test::StoreFolder>();
        QVERIFY2(m_folder->ready(), qPrintable(m_folder->store.error()));
    }
    void cleanup() { m_folder.reset(); }

    // Every edit goes to its own column, the rate as an exact currency value,
    // and the single row is changed in place.
    void okSavesTheRowInPlace()
    {
        const QStringList values = enteredValues();
        int result = -1;
        bool visibleAfter = true;
        runWindow(m_form.get(), [&](QWidget *form) {
            const QStringList names = requisiteNames();
            for (int i = 0; i < names.size(); ++i)
                retype(field(form, names[i]), values[i]);
            retype(field<ui::CalcEdit>(form, "rdbceNsp"), QStringLiteral("0,07"));
            clickButton(form, QStringLiteral("rsbOk"));
            visibleAfter = form->isVisible();
        });
        result = m_form->result();
        QVERIFY(!visibleAfter);
        QCOMPARE(result, int(QDialog::Accepted));

        const auto rows = m_folder->store.query(QStringLiteral("SELECT %1, NsP, typeof(NsP) FROM SETUP")
                                             .arg(requisiteColumns().join(QStringLiteral(", "))));
        QVERIFY2(rows.error.isEmpty(), qPrintable(rows.error));
        QCOMPARE(rows.rows.size(), 1);
        QVariantList expected;
        for (const QString &v : values)
            expected << v;
        expected << 700 << QStringLiteral("integer");
        QCOMPARE(rows.rows.first(), expected);
        // The data set is closed with the window.
        QVERIFY(!m_form->findChild<DataSet *>(QStringLiteral("aqSetup"))->isActive());
    }

    // What the window shows of a stored rate, and that OK writes it back
    // unchanged (four decimals included) when nothing was typed.
    void storedRateRoundTrip_data()
    {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("5 %") << qint64(500) << "0,05";
        QTest::newRow("four decimals") << qint64(1234) << "0,1234";
        QTest::newRow("one") << qint64(10000) << "1";
    }
    void storedRateRoundTrip()
    {
        QFETCH(qint64, raw);
        QFETCH(QString, shown);
        fillStoredRow();
        m_folder->store.setRate(raw);
        const QString before = m_folder->store.snapshot();
        QString text;
        runWindow(m_form.get(), [&](QWidget *form) {
            text = field(form, "rdbceNsp")->text();
            clickButton(form, QStringLiteral("rsbOk"));
        });
        QCOMPARE(text, shown);
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
        QCOMPARE(m_folder->store.snapshot(), before);
    }

    void closingWithoutOkSavesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape") << "escape";
    }
    void closingWithoutOkSavesNothing()
    {
        QFETCH(QString, how);
        fillStoredRow();
        const QString before = m_folder->store.snapshot();
        runWindow(m_form.get(), [&](QWidget *form) {
            retype(field(form, "deReq1"), QStringLiteral("Другое имя"));
            retype(field(form, "deReq15"), QStringLiteral("000"));
            retype(field<ui::CalcEdit>(form, "rdbceNsp"), QStringLiteral("0,2"));
            if (how == QLatin1String("cancel"))
                clickButton(form, QStringLiteral("RxSpeedButton2"));
            else if (how == QLatin1String("close"))
                form->close();
            else
                QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(m_form->result(), int(QDialog::Rejected));
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_folder->store.snapshot(), before);

        // The next showing displays what the store holds, not the typed text.
        QStringList shown;
        runWindow(m_form.get(), [&](QWidget *form) {
            for (const QString &name : requisiteNames())
                shown << field(form, name)->text();
            shown << field(form, "rdbceNsp")->text();
        });
        QStringList expected;
        for (const QString &c : requisiteColumns())
            expected << storedValue(c);
        expected << QStringLiteral("0,05");
        QCOMPARE(shown, expected);
    }

    // With no row in SETUP the fields are empty and OK inserts the row.
    void emptyTableGetsItsRow()
    {
        removeStoredRow();
        QStringList shownFirst;
        bool okOnShow = true;
        runWindow(m_form.get(), [&](QWidget *form) {
            for (const QString &name : requisiteNames())
                shownFirst << field(form, name)->text();
            shownFirst << field(form, "rdbceNsp")->text();
            okOnShow = field<QWidget>(form, "rsbOk")->isEnabled();
            // Cancel first: still no row.
            typeText(field(form, "deReq1"), QStringLiteral("x"));
            clickButton(form, QStringLiteral("RxSpeedButton2"));
        });
        QCOMPARE(shownFirst, QStringList(16, QString()));
        QVERIFY(!okOnShow);
        QCOMPARE(m_folder->store.scalar(QStringLiteral("SELECT count(*) FROM SETUP")).toInt(), 0);

        const QStringList values = enteredValues();
        runWindow(m_form.get(), [&](QWidget *form) {
            const QStringList names = requisiteNames();
            for (int i = 0; i < names.size(); ++i)
                typeText(field(form, names[i]), values[i]);
            typeText(field(form, "rdbceNsp"), QStringLiteral("0,05"));
            clickButton(form, QStringLiteral("rsbOk"));
        });
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
        const auto rows = m_folder->store.query(QStringLiteral("SELECT %1, NsP FROM SETUP")
                                             .arg(requisiteColumns().join(QStringLiteral(", "))));
        QCOMPARE(rows.rows.size(), 1);
        QVariantList expected;
        for (const QString &v : values)
            expected << v;
        expected << 500;
        QCOMPARE(rows.rows.first(), expected);

        // The next showing displays the new row, and saving again updates it
        // rather than adding a second one.
        QStringList shownAfter;
        runWindow(m_form.get(), [&](QWidget *form) {
            for (const QString &name : requisiteNames())
                shownAfter << field(form, name)->text();
            retype(field(form, "deReq2"), QStringLiteral("7736207543"));
            clickButton(form, QStringLiteral("rsbOk"));
        });
        QCOMPARE(shownAfter, values);
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
        QCOMPARE(m_folder->store.query(QStringLiteral("SELECT OurINN FROM SETUP")).rows,
                 (QList<QVariantList>{{QStringLiteral("7736207543")}}));
    }

    // A refused save is reported; the window stays open with the entries and
    // the store keeps its row; corrected entries are then saved.
    void refusedSaveKeepsTheWindowOpen_data()
    {
        QTest::addColumn<bool>("emptyTable");
        QTest::addColumn<QString>("badRate");
        QTest::newRow("rate above one") << false << "2";
        QTest::newRow("negative rate") << false << "-0,05";
        QTest::newRow("empty table, rate above one") << true << "1,5";
    }
    void refusedSaveKeepsTheWindowOpen()
    {
        QFETCH(bool, emptyTable);
        QFETCH(QString, badRate);
        if (emptyTable)
            removeStoredRow();
        else
            fillStoredRow();
        const QString before = m_folder->store.snapshot();
        const QStringList values = enteredValues();

        SeenBox box;
        bool openAfterRefusal = false;
        QStringList keptEntries;
        QString storeDuringRefusal;
        bool okAfterRefusal = false;
        runWindow(m_form.get(), [&](QWidget *form) {
            const QStringList names = requisiteNames();
            for (int i = 0; i < names.size(); ++i)
                retype(field(form, names[i]), values[i]);
            auto *nsp = field<ui::CalcEdit>(form, "rdbceNsp");
            retype(nsp, badRate);
            whenModal(recordBox(&box), form);
            clickButton(form, QStringLiteral("rsbOk"));
            openAfterRefusal = form->isVisible();
            for (const QString &name : names)
                keptEntries << field(form, name)->text();
            keptEntries << nsp->text();
            storeDuringRefusal = m_folder->store.snapshot();
            okAfterRefusal = field<QWidget>(form, "rsbOk")->isEnabled();
            // Corrected, the same entries are saved.
            retype(nsp, QStringLiteral("0,06"));
            clickButton(form, QStringLiteral("rsbOk"));
        });
        QCOMPARE(box.name, QStringLiteral("showError"));
        QCOMPARE(box.text, QStringLiteral("Ставка НсП должна быть от 0 до 1"));
        QVERIFY(openAfterRefusal);
        QCOMPARE(keptEntries, QStringList(values) << badRate);
        QCOMPARE(storeDuringRefusal, before);
        QVERIFY(okAfterRefusal);

        QCOMPARE(m_form->result(), int(QDialog::Accepted));
        const auto rows = m_folder->store.query(QStringLiteral("SELECT %1, NsP FROM SETUP")
                                             .arg(requisiteColumns().join(QStringLiteral(", "))));
        QCOMPARE(rows.rows.size(), 1);
        QVariantList expected;
        for (const QString &v : values)
            expected << v;
        expected << 600;
        QCOMPARE(rows.rows.first(), expected);
    }

    // A mistyped digit in any INN, BIK or account is named in a warning
    // question before anything is saved. "Нет" keeps the window open with
    // every entry and the mistyped field focused, the store untouched; "Да"
    // saves the value as typed.
    void mistypedRequisiteIsWarnedAbout_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("named");   // what the question names
        QTest::addColumn<QString>("focused"); // the field "Нет" goes back to
        // A mistyped BIK shows as its settlement account not matching it.
        QTest::newRow("our INN") << "deReq2" << "OurINN" << "7707083983" << "ИНН «7707083983»" << "deReq2";
        QTest::newRow("our BIK") << "deReq6" << "OurBIK" << "044525252" << "БИК 044525252" << "deReq8";
        QTest::newRow("our corr. account") << "deReq7" << "OurKorrSch" << "30101810400000000252" << "Корр. счет «30101810400000000252»" << "deReq7";
        QTest::newRow("our settlement account") << "deReq8" << "OurRs" << "40702810938000000010" << "Расчетный счет «40702810938000000010»" << "deReq8";
        QTest::newRow("inspectorate's INN") << "deReq11" << "MNSINN" << "7701107295" << "ИНН «7701107295»" << "deReq11";
        QTest::newRow("inspectorate's BIK") << "deReq13" << "MNSBIK" << "04452559" << "БИК «04452559»" << "deReq13";
        QTest::newRow("inspectorate's corr. account") << "deReq14" << "MNSKorrSch" << "30101810200000000539" << "Корр. счет «30101810200000000539»" << "deReq14";
        QTest::newRow("inspectorate's settlement account") << "deReq15" << "MNSRs" << "40702810801300000010" << "Расчетный счет «40702810801300000010»" << "deReq15";
    }
    void mistypedRequisiteIsWarnedAbout()
    {
        QFETCH(QString, edit);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, named);
        QFETCH(QString, focused);
        fillStoredRow();
        const QString before = m_folder->store.snapshot();
        SeenBox question;
        bool openAfterNo = false;
        QString focusedAfterNo;
        QStringList keptEntries;
        QString storeAfterNo;
        runWindow(m_form.get(), [&](QWidget *form) {
            retype(field(form, edit), typed);
            retype(field(form, "deReq1"), QStringLiteral("ООО «Новое имя»"));
            // "Нет": the question's default and its Escape.
            whenModal(recordBox(&question), form);
            clickButton(form, QStringLiteral("rsbOk"));
            openAfterNo = form->isVisible();
            if (QWidget *focused = form->focusWidget())
                focusedAfterNo = focused->objectName();
            for (const QString &name : requisiteNames())
                keptEntries << field(form, name)->text();
            storeAfterNo = m_folder->store.snapshot();
            // "Да": saved as typed.
            test::whenModal(
                [](QWidget *w) {
                    if (auto *box = qobject_cast<QMessageBox *>(w)) {
                        for (QAbstractButton *b : box->buttons()) {
                            if (b->text() == QStringLiteral("Да"))
                                b->click();
                        }
                    }
                    if (w->isVisible())
                        w->close();
                },
                form);
            clickButton(form, QStringLiteral("rsbOk"));
        });
        QCOMPARE(question.name, QStringLiteral("askYesNo"));
        QVERIFY2(question.text.contains(named), qPrintable(question.text));
        QVERIFY2(question.text.endsWith(QStringLiteral("Сохранить всё равно?")), qPrintable(question.text));
        // Only the mistyped value is named.
        QCOMPARE(question.text.count(QStringLiteral("«")) - question.text.count(QStringLiteral("«Наши реквизиты»"))
                     - question.text.count(QStringLiteral("«Реквизиты МНС»")),
                 1);
        QVERIFY(openAfterNo);
        QCOMPARE(focusedAfterNo, focused);
        QCOMPARE(keptEntries[requisiteNames().indexOf(edit)], typed);
        QCOMPARE(keptEntries[0], QStringLiteral("ООО «Новое имя»"));
        QCOMPARE(storeAfterNo, before);
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
        QCOMPARE(m_folder->store.scalar(QStringLiteral("SELECT %1 FROM SETUP").arg(column)).toString(), typed);
        QCOMPARE(m_folder->store.scalar(QStringLiteral("SELECT OurName FROM SETUP")).toString(), QStringLiteral("ООО «Новое имя»"));
    }

    // Without a store the error box comes first, then the window with empty
    // fields (not those of an earlier showing), from which nothing is saved.
    void noStoreShowsEmptyFields()
    {
        fillStoredRow();
        QString before;
        runWindow(m_form.get(), [&](QWidget *form) { before = field(form, "deReq1")->text(); });
        QCOMPARE(before, QStringLiteral("OurName значение"));

        m_dm->ADO()->close();
        QVERIFY(QFile::rename(QStringLiteral("Tarvo.mdb"), QStringLiteral("Tarvo.bak")));
        SeenBox onShow;
        QStringList shown;
        bool okAfterTyping = true;
        runWindow(
            m_form.get(),
            [&](QWidget *form) {
                for (const QString &name : requisiteNames())
                    shown << field(form, name)->text();
                shown << field(form, "rdbceNsp")->text();
                for (const QString &name : requisiteNames())
                    typeText(field(form, name), QStringLiteral("1"));
                typeText(field(form, "rdbceNsp"), QStringLiteral("0,05"));
                okAfterTyping = field<QWidget>(form, "rsbOk")->isEnabled();
                clickButton(form, QStringLiteral("rsbOk"));
            },
            &onShow);
        QCOMPARE(onShow.name, QStringLiteral("showError"));
        QVERIFY2(onShow.text.contains(QStringLiteral("Tarvo.mdb")), qPrintable(onShow.text));
        QCOMPARE(shown, QStringList(16, QString()));
        QVERIFY(!okAfterTyping);
        QCOMPARE(m_form->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(QStringLiteral("Tarvo.mdb")));
    }

private:
    void fillStoredRow()
    {
        QStringList sets;
        for (const QString &c : requisiteColumns())
            sets << QStringLiteral("%1 = '%2'").arg(c, storedValue(c));
        const auto r = m_folder->store.query(QStringLiteral("UPDATE SETUP SET ") + sets.join(QStringLiteral(", ")));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    }
    // A store delivered without its SETUP row (the store itself refuses to
    // delete it, so its guard is lifted first).
    void removeStoredRow()
    {
        for (const char *sql : {"DROP TRIGGER SETUP_Check_Delete", "DELETE FROM SETUP"}) {
            const auto r = m_folder->store.query(QString::fromLatin1(sql));
            QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        }
    }

    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TfmSetup> m_form;
    // A new store in the working folder for every test function.
    std::unique_ptr<test::StoreFolder> m_folder;
};

TARVO_TEST_WIDGETS_MAIN(TestSetupSave)
#include "tst_setup_save.moc"
