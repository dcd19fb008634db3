// "Выгрузить в банк..." in the advances window and in the payment order's
// preview: the current advance written as a bank-client file through Qt's
// save dialog, and requisites a bank refuses shown in the error box before
// any file is asked for.
#include "tests/common/TestMain.h"
#include "tests/common/Files.h"
#include "TaxHarness.h"
#include "tests/report/BankFile.h"

#include "data/Connection.h"
#include "data/DataSet.h"
#include "report/ui/PreviewDialog.h"
#include "tax/AddAvansUnit.h"
#include "tax/AvansUnit.h"
#include "tax/DelAvansUnit.h"
#include "tax/PPRepUnit.h"

#include <QAction>
#include <QBoxLayout>
#include <QFileDialog>
#include <QFrame>
#include <QLineEdit>
#include <QtTest>

using namespace tarvo;
using namespace taxtest;
using namespace tarvo::test;

using tarvo::test::readFile;

namespace {

// What the save dialog showed, and the file it was given.
struct SaveDialog
{
    QString name;
    QString title;
    QString suffix;
    QString fileName;
};

// Builds a chain step for the save dialog. It records the window's name and title. If the window
// is a QFileDialog with a "fileNameEdit" line edit, it also records the suffix and proposed name,
// types path in and accepts. Any other window is closed unanswered, which leaves suffix and
// fileName empty so the test's comparisons fail.
Step answerSaveDialog(SaveDialog *seen, const QString &path)
{
    // The step keeps seen as a pointer, so the SaveDialog must outlive it; each test's local one
    // does, since showModal returns before the test ends.
    return [seen, path](QWidget *w) {
        seen->name = w->objectName();
        seen->title = w->windowTitle();
        auto *dialog = qobject_cast<QFileDialog *>(w);
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit) {
            w->close();
            return;
        }
        // The test expects "txt"; that suffix is what turns a typed "банк" into "банк.txt", the
        // file read back afterwards.
        seen->suffix = dialog->defaultSuffix();
        // This is the name the program proposed, read before it is overwritten; for advance 7 the
        // test expects "Платежное поручение 7.txt".
        seen->fileName = edit->text();
        edit->setText(path);
        // Accepting ends this dialog, so the next step in the chain receives the message box that
        // reports where the file went.
        static_cast<QDialog *>(dialog)->accept();
    };
}

} // namespace

// Each test runs the advances window modally, with chain steps answering every window that opens.
// init gives each test a fresh store holding two accrued advances and an empty output folder. The
// forms are built once for the whole run.
class TestTaxBank : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Set before any form is built, so the windows' texts follow the Russian locale.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // The program's font, for the captions' room in the panel.
        QFont font = QApplication::font();
        font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
        font.setPointSize(8);
        // The cramped-caption check in buttonBesidePrint measures the captions with this font's
        // metrics.
        QApplication::setFont(font);
        // The data module is created before the forms and destroyed after them in cleanupTestCase.
        m_dm = std::make_unique<TDM>(Connection::workingFolderStore());
        m_avans = std::make_unique<TfmAvans>();
        m_add = std::make_unique<TfmAddAvans>();
        m_del = std::make_unique<TfmDelAvans>();
        m_pp = std::make_unique<TrepPP>();
        // The advances window gets the other three forms by pointer. They stay owned here, which
        // is why cleanupTestCase resets them explicitly.
        m_avans->setAddAvans(m_add.get());
        m_avans->setDelAvans(m_del.get());
        m_avans->setPaymentOrder(m_pp.get());
    }
    void cleanupTestCase()
    {
        // Resets run in reverse order of creation, with the data module last.
        m_pp.reset();
        m_del.reset();
        m_add.reset();
        m_avans.reset();
        m_dm.reset();
    }
    void init()
    {
        // A new store per test, so the advances deleted in buttonBesidePrint don't reach the tests
        // that follow it.
        m_store = std::make_unique<Store>();
        QVERIFY2(m_store->error().isEmpty(), qPrintable(m_store->error()));
        StoreFixture &s = m_store->fixture();
        // Fills our own and the tax office's requisites with values the bank accepts.
        // refusedRequisiteAsksForNoFile later spoils only OurBIK.
        const StoreFixture::Result r = s.exec(
            QStringLiteral("UPDATE SETUP SET OurName = ?, OurINN = ?, OurBank = ?, OurBIK = ?, OurKorrSch = ?, "
                           "OurRs = ?, MNSINN = ?, MNSBank = ?, MNSBIK = ?, MNSKorrSch = ?, MNSRs = ?, MNSNAME = ?"),
            {QStringLiteral("ООО «Тарво-Трейд»"), QStringLiteral("7701234560"), QStringLiteral("АКБ «Кредит»"),
             QStringLiteral("044525219"), QStringLiteral("30101810500000000219"),
             QStringLiteral("40702810500000012345"), QStringLiteral("7701107259"),
             QStringLiteral("Отделение 1 Московского ГТУ Банка России"), QStringLiteral("044583001"),
             QStringLiteral("30101810200000000001"), QStringLiteral("40101810800000010041"),
             QStringLiteral("ИМНС России № 1")});
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        // Two orders of a taxed good: one unit in January and three in February, at 200.00 each.
        const int d = s.addDistributor(QStringLiteral("Петров Пётр"));
        const int cream = s.addGood(QStringLiteral("Крем"), 200.00, true);
        s.addLine(s.addOrder(QDate(2025, 1, 10), d), cream, 1);
        s.addLine(s.addOrder(QDate(2025, 2, 10), d), cream, 3);
        // The first accrual is January's advance, the second February's. m_last holds February's
        // number, the last row in the list and the current advance when the window opens.
        QVERIFY(m_store->accrue() > 0);
        m_last = m_store->accrue();
        QVERIFY(m_last > 0);
        // Each test gets an empty folder, so refusedRequisiteAsksForNoFile's empty-listing check
        // sees only its own writes.
        m_out = std::make_unique<QTemporaryDir>();
        QVERIFY(m_out->isValid());
    }
    void cleanup()
    {
        m_store.reset();
        m_out.reset();
    }

    // Beside "&Распечатать платёжное поручение", enabled while the list
    // has an advance; the five captions whole in the window's width.
    void buttonBesidePrint()
    {
        // Both indexes stay -1 if the panel, the button or the layout is missing. The checks below
        // then fail on printAt >= 0.
        int printAt = -1;
        int bankAt = -1;
        QString caption;
        bool enabled = false;
        QStringList cramped;
        chain({[&](QWidget *w) {
                   auto *panel = w->findChild<QFrame *>(QStringLiteral("Panel3"));
                   auto *bank = w->findChild<QAbstractButton *>(QStringLiteral("sbBank"));
                   if (panel && bank && panel->layout()) {
                       printAt = panel->layout()->indexOf(w->findChild<QWidget *>(QStringLiteral("sbPrint")));
                       bankAt = panel->layout()->indexOf(bank);
                       caption = bank->text();
                       enabled = bank->isEnabled();
                   }
                   for (auto *b : panel->findChildren<QAbstractButton *>()) {
                       // A button counts as cramped if its width can't hold the caption (without
                       // the & mnemonic) plus the icon and 4 pixels, or if it ends past the
                       // panel's content edge. For example, 120 px of text and a 16 px icon need
                       // 140.
                       const int glyph = b->icon().isNull() ? 0 : b->iconSize().width();
                       const int text = b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&')));
                       if (b->width() < text + glyph + 4 || b->geometry().right() > panel->contentsRect().right())
                           cramped << b->objectName();
                   }
                   w->close();
               }});
        m_avans->showModal();
        QCOMPARE(caption, QStringLiteral("Выгрузить в банк..."));
        QVERIFY(printAt >= 0);
        QCOMPARE(bankAt, printAt + 1);
        QVERIFY(enabled);
        QCOMPARE(cramped, QStringList());

        // Both advances rolled back: nothing to send.
        StoreFixture &s = m_store->fixture();
        // One call per advance accrued in init; an empty result means the call raised no error.
        // Afterwards the list is empty.
        QCOMPARE(s.call(QStringLiteral("DElete_Avans")), QString());
        QCOMPARE(s.call(QStringLiteral("DElete_Avans")), QString());
        chain({[&](QWidget *w) {
            enabled = w->findChild<QAbstractButton *>(QStringLiteral("sbBank"))->isEnabled();
            w->close();
        }});
        m_avans->showModal();
        QVERIFY(!enabled);
    }

    // The advance of the current row (the last one) through the save
    // dialog, .txt added to a name without one, and the message where it
    // went.
    void writesTheCurrentAdvance()
    {
        // Given without an extension, so the file is written as path plus ".txt".
        const QString path = m_out->filePath(QStringLiteral("банк"));
        SaveDialog dialog;
        SeenBox box;
        // Order of the steps: press sbBank in the advances window, answer the save dialog, record
        // the message box, then close the advances window.
        chain({[&](QWidget *w) { clickButton(w, "sbBank"); }, answerSaveDialog(&dialog, path), recordBox(&box),
               [&](QWidget *w) { w->close(); }});
        m_avans->showModal();
        QCOMPARE(dialog.name, QStringLiteral("sdBank"));
        QCOMPARE(dialog.title, QStringLiteral("Выгрузить в банк"));
        QCOMPARE(dialog.suffix, QStringLiteral("txt"));
        QCOMPARE(dialog.fileName, QStringLiteral("Платежное поручение %1.txt").arg(m_last));
        QCOMPARE(box.name, QStringLiteral("showMessage"));
        QCOMPARE(box.text, QStringLiteral("Платёжное поручение № %1 выгружено в файл «%2.txt».").arg(m_last).arg(path));

        // ".txt" is added here because the dialog's default suffix was applied to the
        // extensionless name.
        const banktest::BankFile file = banktest::readBankFile(readFile(path + QStringLiteral(".txt")));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.documents.size(), 1);
        QCOMPARE(file.documents[0].value(QStringLiteral("Номер")), QString::number(m_last));
        // February's tax: 3 x 200.00 x 5 %.
        QCOMPARE(file.documents[0].value(QStringLiteral("Сумма")), QStringLiteral("30.00"));
        // The document is dated the day of export, not the advance's own date.
        QCOMPARE(file.documents[0].value(QStringLiteral("Дата")), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    }

    // A requisite the bank would refuse: the error box names it, no file
    // is asked for, none is written.
    void refusedRequisiteAsksForNoFile()
    {
        // An eight-digit BIK, one digit short of the nine the bank requires.
        QCOMPARE(m_store->fixture().exec(QStringLiteral("UPDATE SETUP SET OurBIK = '04452521'"), {}).error, QString());
        SeenBox box;
        // This chain has no save-dialog step. If a dialog appeared anyway, recordBox would get it
        // instead and box.name would not be "showError".
        chain({[&](QWidget *w) { clickButton(w, "sbBank"); }, recordBox(&box), [&](QWidget *w) { w->close(); }});
        m_avans->showModal();
        QCOMPARE(box.name, QStringLiteral("showError"));
        QCOMPARE(box.text, QStringLiteral("Платёжное поручение № %1: «Наши реквизиты», БИК «04452521»: БИК состоит "
                                          "из 9 цифр.").arg(m_last));
        // The folder is still empty, so nothing was written, under any name.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // The preview of the payment order offers the same command.
    void previewOffersTheBankFile()
    {
        // The name already ends in .txt, so no suffix is added and the file is read back at path
        // as given.
        const QString path = m_out->filePath(QStringLiteral("из просмотра.txt"));
        QString command;
        SaveDialog dialog;
        SeenBox box;
        // The print button opens the preview. Its acBank action opens the save dialog, then the
        // message box follows. The last two steps close the preview and then the advances window.
        chain({[&](QWidget *w) { clickButton(w, "sbPrint"); },
               [&](QWidget *w) {
                   // If the action is missing, the preview is closed and command stays empty,
                   // failing the first comparison.
                   QAction *bank = w->findChild<QAction *>(QStringLiteral("acBank"));
                   if (!bank) {
                       w->close();
                       return;
                   }
                   command = bank->text();
                   bank->trigger();
               },
               answerSaveDialog(&dialog, path), recordBox(&box), [&](QWidget *w) { w->close(); },
               [&](QWidget *w) { w->close(); }});
        m_avans->showModal();
        QCOMPARE(command, QStringLiteral("Выгрузить в банк..."));
        QCOMPARE(dialog.name, QStringLiteral("sdBank"));
        QCOMPARE(box.name, QStringLiteral("showMessage"));
        const banktest::BankFile file = banktest::readBankFile(readFile(path));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.documents.size(), 1);
        QCOMPARE(file.documents[0].value(QStringLiteral("Номер")), QString::number(m_last));
    }

private:
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<TfmAvans> m_avans;
    std::unique_ptr<TfmAddAvans> m_add;
    std::unique_ptr<TfmDelAvans> m_del;
    std::unique_ptr<TrepPP> m_pp;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<QTemporaryDir> m_out;   // where the files go, new for each test
    // Number of the advance accrued last in init, which is the current row's.
    int m_last = 0;
};

TARVO_TEST_WIDGETS_MAIN(TestTaxBank)

#include "tst_tax_bank.moc"
