// The receipt's holder as the orders window uses it: print(order) shows that
// order's receipt in the modal preview and closes its query afterwards; a
// store error comes back to the caller with no preview and the query closed.
#include "tests/common/TestMain.h"
#include "DocStore.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/DataSet.h"
#include "orders/RepDistributorCheck.h"
#include "report/Document.h"
#include "report/ui/PreviewDialog.h"
#include "tests/common/Modal.h"

#include <QApplication>
#include <QtTest>

using namespace tarvo;
using namespace reporttest;

class TestReportCheckHolder : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void printShowsTheOrdersReceipt()
    {
        DocStore doc;
        QVERIFY2(doc.error().isEmpty(), qPrintable(doc.error()));
        StoreFixture &s = doc.store();
        const int d = s.addDistributor(QStringLiteral("Петров Пётр"));
        const int good = s.addGood(QStringLiteral("Мыло"), 12.25, true);
        s.addLine(s.addOrder(QDate(2025, 5, 5), d), good, 1);
        // Two orders for one good at 12.25; the receipt printed must be the second one's, with its
        // number equal to its id and its amount 4 × 12.25 = 49.
        const int second = s.addOrder(QDate(2025, 5, 6), d);
        s.addLine(second, good, 4);

        TfmCheck holder;
        QString window, number, amount;
        bool openWhileShown = false;
        // The modal watcher records the window's name, the receipt's number and amount items and
        // whether the query is still open, then closes the window so that print() returns.
        test::whenModal([&](QWidget *w) {
            window = w->objectName();
            if (auto *p = qobject_cast<report::PreviewDialog *>(w)) {
                number = p->document().find(QStringLiteral("QRDBText9"))->text();
                amount = p->document().find(QStringLiteral("QRDBText6"))->text();
            }
            openWhileShown = holder.aqCheck()->isActive();
            w->close();
        });
        holder.print(second);
        QCOMPARE(window, QStringLiteral("fmPreview"));
        QCOMPARE(number, QString::number(second));
        QCOMPARE(amount, QStringLiteral("49"));
        QVERIFY(openWhileShown);
        QVERIFY(!holder.aqCheck()->isActive());
    }

    void storeErrorReachesTheCaller()
    {
        QTemporaryDir empty;
        const QString saved = QDir::currentPath();
        // An empty folder becomes the working folder, so the data module finds no store there and
        // reading from it fails.
        QDir::setCurrent(empty.path());
        TDM dm(Connection::workingFolderStore());
        TfmCheck holder;
        QString window;
        // Any modal window that appears is recorded and closed; none should appear.
        test::whenModal(
            [&](QWidget *w) {
                window = w->objectName();
                w->close();
            },
            nullptr, 300);
        bool thrown = false;
        try {
            // The error must come out of print() as a DataError that names the store file.
            holder.print(1);
        } catch (const DataError &e) {
            thrown = e.message().contains(QStringLiteral("Tarvo.mdb"));
        }
        // Waits longer than the 300 given to whenModal, so a preview shown late is still caught
        // before window is checked.
        QTest::qWait(400);
        // The folder is restored before the checks, since a failing check returns from the test at
        // once.
        QDir::setCurrent(saved);
        QVERIFY(thrown);
        QCOMPARE(window, QString());
        QVERIFY(!holder.aqCheck()->isActive());
    }
};

TARVO_TEST_WIDGETS_MAIN(TestReportCheckHolder)

#include "tst_report_check_holder.moc"
