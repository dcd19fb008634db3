// Another program changes the setup while the setup window is open: OK
// writes nothing over that change unasked. The user is told what changed
// and writes over it, or takes the stored values, which come into the
// changed fields while the window stays open with the rest of the input.
#include "tests/common/TestMain.h"
#include "SetupHarness.h"

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "tests/common/WindowWorld.h"

#include <QLocale>

#include <memory>

using namespace tarvo;
using namespace setuptest;
using namespace tarvo::test;

// One window and one data module serve every test function, while init() gives each function a new
// store folder and cleanup() drops it.
class TestSetupConflict : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // The data module is built before the form, and cleanupTestCase() destroys them in the
        // reverse order.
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
        // The store folder is recreated for each data row, so the phone changed by one row never
        // reaches the next.
        m_folder = std::make_unique<test::StoreFolder>();
        QVERIFY2(m_folder->ready(), qPrintable(m_folder->store.error()));
        // Requisites that pass their checks, so OK asks nothing else.
        QStringList sets;
        for (const QString &c : requisiteColumns()) {
            const QString checked = checkedValue(c);
            sets << QStringLiteral("%1 = '%2'").arg(c, checked.isEmpty() ? c + QStringLiteral(" значение") : checked);
        }
        const auto r = m_folder->store.query(QStringLiteral("UPDATE SETUP SET NsP = 500, ")
                                             + sets.join(QStringLiteral(", ")));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    }
    void cleanup() { m_folder.reset(); }

    // Yes answers the conflict question by writing over the other program's change; No takes the
    // stored values.
    void changedMeanwhile_data()
    {
        QTest::addColumn<bool>("writeOver");
        QTest::newRow("written over") << true;
        QTest::newRow("stored values taken") << false;
    }

    // The user renames the firm while the other program changes its phone.
    void changedMeanwhile()
    {
        QFETCH(bool, writeOver);
        SeenBox box;
        bool openAfterBox = false;
        QString nameAfterBox;
        QString phoneAfterBox;
        runWindow(m_form.get(), [&](QWidget *form) {
            retype(field(form, QStringLiteral("deReq1")), QStringLiteral("Новое имя"));
            const auto r = m_folder->store.query(QStringLiteral("UPDATE SETUP SET OurTel = '999-99-99'"));
            box.text = r.error;
            // The handler is registered before the OK click that raises the question, and it
            // records the box's name and text before answering.
            whenModal(
                [&](QWidget *b) {
                    box.name = b->objectName();
                    box.text += boxText(b);
                    clickBox(b, writeOver ? QMessageBox::Yes : QMessageBox::No);
                },
                form);
            clickButton(form, QStringLiteral("rsbOk"));
            // After Yes the window closes and the lambda returns; after No it stays open, so the
            // fields are read and OK is clicked a second time.
            openAfterBox = form->isVisible();
            if (!openAfterBox)
                return;
            nameAfterBox = field(form, QStringLiteral("deReq1"))->text();
            phoneAfterBox = field(form, QStringLiteral("deReq5"))->text();
            clickButton(form, QStringLiteral("rsbOk"));
        });
        QCOMPARE(box.name, QStringLiteral("askOverwrite"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Запись изменена другим пользователем"))
                     && box.text.contains(QStringLiteral("«Наши реквизиты: Телефон»"))
                     && box.text.contains(QStringLiteral("999-99-99")),
                 qPrintable(box.text));
        QCOMPARE(openAfterBox, !writeOver);
        QCOMPARE(m_form->result(), int(QDialog::Accepted));
        const auto rows = m_folder->store.query(QStringLiteral("SELECT OurName, OurTel FROM SETUP"));
        QCOMPARE(rows.rows.size(), 1);
        QCOMPARE(rows.rows.first().at(0).toString(), QStringLiteral("Новое имя"));
        // Writing over saves the window's loaded phone in place of 999-99-99; either way the typed
        // name is kept.
        if (writeOver) {
            QCOMPARE(rows.rows.first().at(1).toString(), QStringLiteral("OurTel значение"));
        } else {
            QCOMPARE(nameAfterBox, QStringLiteral("Новое имя"));
            QCOMPARE(phoneAfterBox, QStringLiteral("999-99-99"));
            QCOMPARE(rows.rows.first().at(1).toString(), QStringLiteral("999-99-99"));
        }
    }

private:
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TfmSetup> m_form;
    std::unique_ptr<test::StoreFolder> m_folder;
};

TARVO_TEST_WIDGETS_MAIN(TestSetupConflict)
#include "tst_setup_conflict.moc"
