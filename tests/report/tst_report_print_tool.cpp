// The batch printer tarvo-print run as the user runs it: each document as
// PDF and in the text formats, the store found in the working folder or
// named with --store, and every kind of error ending with a message, a
// non-zero exit code and no file.
#include "tests/common/TestMain.h"
#include "tests/common/Files.h"
#include "tests/report/PrintToolRun.h"
#include "PdfWords.h"

#include "tests/store/StoreFixture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace reporttest;

using tarvo::test::readFile;


class TestReportPrintTool : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_store.error().isEmpty(), qPrintable(m_store.error()));
        const int d = m_store.addDistributor(QStringLiteral("Петров Пётр"));
        const int good = m_store.addGood(QStringLiteral("Шампунь"), 150.50, true);
        m_order = m_store.addOrder(QDate(2025, 2, 10), d);
        m_store.addLine(m_order, good, 2);
        // February's tax: 2 x 150.50 x 5 %.
        const QString refused = m_store.call(QStringLiteral("Add_Avans"));
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        m_avans = m_store.scalar(QStringLiteral("SELECT max(ID_AVANS) FROM AVANS")).toInt();
        QVERIFY(m_out.isValid());
    }

    void documentsAsPdf_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("word");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::newRow("receipt") << QStringList{"receipt", "1"} << QStringLiteral("Чек") << 51.3 << 12.1;
        QTest::newRow("payment order") << QStringList{"payment-order", "1"} << QStringLiteral("15,05") << 131.7 << 51.5;
        QTest::newRow("tax return") << QStringList{"tax-return", "1 квартал 2025 г."} << QStringLiteral("301,00")
                                    << 174.1 << 101.5;
    }
    void documentsAsPdf()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, word);
        QFETCH(double, left);
        QFETCH(double, top);
        QCOMPARE(m_order, 1);
        QCOMPARE(m_avans, 1);
        const QString path = m_out.filePath(QStringLiteral("%1.pdf").arg(arguments.first()));
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool(arguments + QStringList{"-o", path, "--store", m_store.path()}, m_out.path());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        const QByteArray pdf = readFile(path);
        QVERIFY(pdf.startsWith("%PDF"));
        const QList<PdfWord> words = pdfWords(pdf);
        const PdfWord *w = findWord(words, word);
        QVERIFY2(w, qPrintable(word));
        // The tax return's total is right-aligned: its left edge follows its
        // width, so only the edge at the right is checked there.
        if (arguments.first() == QLatin1String("tax-return"))
            QVERIFY2(std::abs(w->xMax - 188.9) < 0.5, qPrintable(QString::number(w->xMax)));
        else
            QVERIFY2(std::abs(w->xMin - left) < 0.5, qPrintable(QString::number(w->xMin)));
        QVERIFY2(std::abs(w->yMin - top) < 0.5, qPrintable(QString::number(w->yMin)));
    }

    void textFormatsAndTheStoreOfTheWorkingFolder_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << QStringLiteral("text") << QStringLiteral("  Итого ");
        QTest::newRow("csv") << QStringLiteral("csv") << QStringLiteral("Шампунь,1,\"150,5\",x,2,=,301\r\n");
        QTest::newRow("html") << QStringLiteral("html") << QStringLiteral(">Чек Дистрибьютору к заказу №</div>");
    }
    void textFormatsAndTheStoreOfTheWorkingFolder()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // Without --store: Tarvo.mdb of the working folder.
        const QString path = m_out.filePath(QStringLiteral("receipt.%1").arg(format));
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool({"receipt", "1", "--format", format, "-o", path}, m_store.folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString text = QString::fromUtf8(readFile(path));
        QVERIFY2(text.contains(expected), qPrintable(text));
    }

    void errorsWriteNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withStore");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown order") << QStringList{"receipt", "42"} << true << 1 << "Заказ № 42 не найден.";
        QTest::newRow("unknown advance") << QStringList{"payment-order", "7"} << true << 1 << "Аванс № 7 не найден.";
        QTest::newRow("unknown period") << QStringList{"tax-return", "5 квартал 2025 г."} << true << 1
                                        << "Период «5 квартал 2025 г.» не найден.";
        QTest::newRow("number that is none") << QStringList{"receipt", "первый"} << true << 1
                                             << "Номер заказа должен быть целым положительным числом";
        QTest::newRow("unknown format") << QStringList{"receipt", "1", "--format", "doc"} << true << 1
                                        << "Неизвестный формат «doc»";
        QTest::newRow("missing store") << QStringList{"receipt", "1", "--store", "нет.mdb"} << false << 1
                                       << "Файл базы данных «нет.mdb» не найден в папке";
        QTest::newRow("no store in the folder") << QStringList{"receipt", "1"} << false << 1
                                                << "Файл базы данных «Tarvo.mdb» не найден в папке";
        QTest::newRow("unknown document") << QStringList{"invoice", "1"} << true << 2 << "Неизвестный документ «invoice»";
        QTest::newRow("missing argument") << QStringList{"receipt"} << true << 2 << "Для «receipt» нужно одно значение";
        QTest::newRow("workbook in another format") << QStringList{"planning", "--format", "pdf"} << false << 1
                                                    << "только в формате xlsx";
    }
    void errorsWriteNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withStore);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("out.pdf"));
        QStringList args = arguments + QStringList{"-o", path};
        if (withStore)
            args << QStringLiteral("--store") << m_store.path();
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool(args, folder.path());
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    // The planning workbook needs no store: in a folder without one the
    // tool writes the .xlsx file (a zip archive) and nothing else.
    void planningWorkbookWithoutStore()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("книга.xlsx"));
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool({"planning", "-o", path}, folder.path());
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(readFile(path).startsWith("PK"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("книга.xlsx")});
    }

    void noOutputFileNamed()
    {
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool({"receipt", "1", "--store", m_store.path()}, m_out.path());
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Не указан файл результата")), qPrintable(r.err));
        QVERIFY(r.err.contains(QStringLiteral("tarvo-print tax-return \"ПЕРИОД\" -o ФАЙЛ")));
    }

private:
    StoreFixture m_store;
    QTemporaryDir m_out;
    int m_order = 0;
    int m_avans = 0;
};

TARVO_TEST_CORE_MAIN(TestReportPrintTool)

#include "tst_report_print_tool.moc"
