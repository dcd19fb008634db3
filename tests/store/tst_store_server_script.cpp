// The server's definition is sent statement by statement (the driver would
// report only the first failure of a text of several): the scripts are cut
// at the semicolons that end statements, never inside a quoted text, an
// identifier, a comment or a function's dollar-quoted body.

#include "tests/common/TestMain.h"

#include "store/StoreServer.h"

#include <QFile>
#include <QTest>

class TestStoreServerScript : public QObject
{
    Q_OBJECT

private slots:
    void statements_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two statements") << "CREATE TABLE A (X int);\nDROP TABLE A;\n"
                                        << QStringList{"CREATE TABLE A (X int)", "DROP TABLE A"};
        QTest::newRow("last without semicolon") << "SELECT 1; SELECT 2" << QStringList{"SELECT 1", "SELECT 2"};
        QTest::newRow("semicolon in a text") << "INSERT INTO T VALUES ('a;b', 'it''s; so');"
                                             << QStringList{"INSERT INTO T VALUES ('a;b', 'it''s; so')"};
        QTest::newRow("semicolon in an identifier") << "SELECT 1 AS \"a;b\";" << QStringList{"SELECT 1 AS \"a;b\""};
        QTest::newRow("function body")
            << "CREATE FUNCTION F() RETURNS void LANGUAGE plpgsql AS $$\nBEGIN\n    PERFORM 1;\nEND $$;\nSELECT F();"
            << QStringList{"CREATE FUNCTION F() RETURNS void LANGUAGE plpgsql AS $$\nBEGIN\n    PERFORM 1;\nEND $$",
                           "SELECT F()"};
        QTest::newRow("tagged body holding $$")
            << "SELECT $body$ a $$; b $body$; SELECT 2;" << QStringList{"SELECT $body$ a $$; b $body$", "SELECT 2"};
        QTest::newRow("parameter is no quote") << "SELECT $1; SELECT 2;" << QStringList{"SELECT $1", "SELECT 2"};
        QTest::newRow("comments between statements")
            << "-- a comment; with a semicolon\nSELECT 1; -- after\n/* block; comment */\n-- only comments;\n"
            << QStringList{"-- a comment; with a semicolon\nSELECT 1"};
        QTest::newRow("empty statements") << " ; ;\n;" << QStringList{};
    }
    void statements()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, expected);
        QCOMPARE(tarvo::store::server::statements(script), expected);
    }

    // Every script of the definition cuts into whole statements: each one,
    // past its leading comments, is a CREATE, INSERT or ALTER (a cut inside
    // a function's body would start with BEGIN, IF, RAISE, ...).
    void definitionScripts()
    {
        for (const QString &path : tarvo::store::server::definitionScripts()) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QStringList cut = tarvo::store::server::statements(QString::fromUtf8(file.readAll()));
            QVERIFY2(!cut.isEmpty(), qPrintable(path));
            for (const QString &statement : cut) {
                QStringList lines = statement.split(QLatin1Char('\n'));
                while (!lines.isEmpty()
                       && (lines.first().trimmed().isEmpty() || lines.first().trimmed().startsWith(QLatin1String("--"))))
                    lines.removeFirst();
                const QString head = lines.join(QLatin1Char('\n')).trimmed().section(QLatin1Char(' '), 0, 0);
                QVERIFY2(head == QLatin1String("CREATE") || head == QLatin1String("INSERT")
                             || head == QLatin1String("ALTER"),
                         qPrintable(path + QStringLiteral(": ") + statement.left(200)));
            }
        }
    }
};

TARVO_TEST_CORE_MAIN(TestStoreServerScript)
#include "tst_store_server_script.moc"
