// The store's table of refusals (RefusalCases.h, shared with the store on a
// server): every statement the rules refuse, through a procedure or written
// directly as any SQLite client may, with the message the user sees; each
// leaves the store file byte for byte as it was.

#include "tests/common/TestMain.h"
#include "RefusalCases.h"
#include "StoreFixture.h"

#include <QTest>

#include <memory>

class TestStoreRefusals : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StoreFixture> f;

    QVariant lock() const { return f->scalar(QStringLiteral("SELECT DISTINCT Lock FROM V_ORDER")); }

private slots:
    void init()
    {
        f = std::make_unique<StoreFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
    }
    void cleanup() { f.reset(); }

    // Every refusal names its cause and leaves the store file byte for byte
    // as it was, on the rows RefusalCases.h describes.
    void refusals_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("message");
        for (const RefusalCase &c : refusalCases())
            QTest::newRow(qPrintable(c.name)) << c.sql << c.params << c.message;
    }
    void refusals()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, message);

        writeRefusalRows(*f);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(lock().toString(), StoreFixture::iso(StoreFixture::monthStart(-1)));

        const QString before = f->snapshot();
        const QByteArray bytes = f->fileBytes();
        QVERIFY(!bytes.isEmpty());
        const auto r = f->exec(sql, params);
        QCOMPARE(r.error, message);
        QCOMPARE(f->snapshot(), before);
        QVERIFY(f->fileBytes() == bytes);
    }
};

TARVO_TEST_CORE_MAIN(TestStoreRefusals)
#include "tst_store_refusals.moc"
