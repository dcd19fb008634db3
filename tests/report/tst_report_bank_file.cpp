// The payment order as a bank-client exchange file: the demo store's
// advances written and read back (encoding, line ends, key order, every
// value the store's and the printed form's), the requisites a bank refuses,
// each refused with nothing written, and the batch printer's --format bank.
#include "tests/common/TestMain.h"
#include "tests/common/Files.h"
#include "tests/report/PrintToolRun.h"
#include "BankFile.h"
#include "DocStore.h"

#include "data/Connection.h"
#include "data/DMUnit.h"
#include "data/DateTime.h"
#include "report/Document.h"
#include "store/Store.h"
#include "tax/PPBankFile.h"
#include "tax/PPReport.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <memory>

using namespace tarvo;
using namespace banktest;

using tarvo::test::readFile;
using tarvo::test::writeFile;

namespace {

// The header keys in the order the file must carry them; keys() is compared with this list as a
// whole, so both order and count matter.
const QStringList HeaderKeys{"ВерсияФормата", "Кодировка",   "Отправитель", "Получатель", "ДатаСоздания",
                             "ВремяСоздания", "ДатаНачала",  "ДатаКонца",   "РасчСчет",   "Документ"};
// The keys of each document section, compared as a whole against every section read back, so a
// missing, extra or reordered key fails.
const QStringList DocumentKeys{
    "СекцияДокумент",    "Номер",           "Дата",                "Сумма",
    "ПлательщикСчет",    "Плательщик",      "ПлательщикИНН",       "Плательщик1",
    "ПлательщикРасчСчет", "ПлательщикБанк1", "ПлательщикБИК",       "ПлательщикКорсчет",
    "ПолучательСчет",    "Получатель",      "ПолучательИНН",       "Получатель1",
    "ПолучательРасчСчет", "ПолучательБанк1", "ПолучательБИК",       "ПолучательКорсчет",
    "ВидПлатежа",        "ВидОплаты",       "СрокПлатежа",         "Код",
    "СтатусСоставителя", "ПлательщикКПП",   "ПолучательКПП",       "ПоказательКБК",
    "ОКАТО",             "ПоказательОснования", "ПоказательПериода", "ПоказательНомера",
    "ПоказательДаты",    "ПоказательТипа",  "Очередность",         "НазначениеПлатежа"};
// What the form does not carry: written, and empty.
const QStringList EmptyKeys{"СрокПлатежа", "Код", "СтатусСоставителя", "ПлательщикКПП", "ПолучательКПП",
                            "ПоказательКБК", "ОКАТО", "ПоказательОснования", "ПоказательПериода",
                            "ПоказательНомера", "ПоказательДаты", "ПоказательТипа"};

// Requisites that pass every check (the demo store's).
const QStringList GoodRequisites{
    "ООО «Тарво-Трейд»", "7701234560", "АКБ «Московский Кредит» (ОАО)", "044525219", "30101810500000000219",
    "40702810500000012345", "ИМНС России № 1 по ЦАО г. Москвы", "7701107259",
    "Отделение 1 Московского ГТУ Банка России", "044583001", "30101810200000000001", "40101810800000010041"};
// The SETUP columns, matched index by index with GoodRequisites; the same order gives the column
// numbers that stored() and the parties table use in demoAdvancesReadBack.
const char *const RequisiteColumns[] = {"OurName", "OurINN", "OurBank", "OurBIK", "OurKorrSch", "OurRs",
                                        "MNSNAME", "MNSINN", "MNSBank", "MNSBIK", "MNSKorrSch", "MNSRs"};

// Lists a folder including hidden entries, so a temporary or backup file left beside the target
// shows up in the comparisons.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
}

// The demo store made the working folder, with the data module on it as the
// program has it.
class DemoStore
{
public:
    // Builds the demo store in its temporary folder first; if that throws, the message is kept,
    // the working folder stays as it was and no data module is made.
    DemoStore()
        : m_saved(QDir::currentPath())
    {
        try {
            store::demo(path());
        } catch (const store::StoreError &e) {
            m_error = e.message();
            return;
        }
        // The working folder must be the store's before the data module is made, since the module
        // reaches its store through the working folder.
        QDir::setCurrent(m_dir.path());
        m_dm = std::make_unique<TDM>(Connection::workingFolderStore());
    }
    // Releases the data module before the working folder is restored; the temporary folder,
    // declared first, is removed only after both.
    ~DemoStore()
    {
        m_dm.reset();
        QDir::setCurrent(m_saved);
    }
    QString error() const { return m_error; }
    QString folder() const { return m_dir.path(); }
    QString path() const { return m_dir.filePath(QStringLiteral("Tarvo.mdb")); }

    // Every row of `sql`, read through a connection of the test's own.
    QList<QVariantList> rows(const QString &sql) const
    {
        QList<QVariantList> out;
        {
            // A connection under its own name, apart from the data module's; a failed open or
            // query simply yields no rows.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-reader"));
            db.setDatabaseName(path());
            QSqlQuery q(db);
            if (db.open() && q.exec(sql)) {
                while (q.next()) {
                    QVariantList row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row << q.value(i);
                    out << row;
                }
            }
        }
        // The inner block ends the database handle and the query first, since Qt expects no live
        // handles when a connection is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("demo-reader"));
        return out;
    }

private:
    QTemporaryDir m_dir;
    QString m_saved;
    QString m_error;
    std::unique_ptr<TDM> m_dm;
};

} // namespace

class TestReportBankFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A Russian default locale makes amounts print with a decimal comma, which the amount check
    // below turns into a point.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    // Every advance of the demo store in one file, read back as a bank
    // reads it and held against the store and against the printed form of
    // the same advance on the same day.
    void demoAdvancesReadBack()
    {
        DemoStore demo;
        QVERIFY2(demo.error().isEmpty(), qPrintable(demo.error()));
        // Ids come in ascending order, so the documents read back must follow that order; at least
        // two make the file hold several sections.
        const QList<QVariantList> advances = demo.rows(QStringLiteral("SELECT ID_AVANS, SUMMA FROM AVANS ORDER BY 1"));
        QVERIFY(advances.size() >= 2);
        const QList<QVariantList> setup = demo.rows(
            QStringLiteral("SELECT OurName, OurINN, OurBank, OurBIK, OurKorrSch, OurRs, "
                           "MNSNAME, MNSINN, MNSBank, MNSBIK, MNSKorrSch, MNSRs FROM SETUP"));
        QCOMPARE(setup.size(), 1);
        // Reads a SETUP value by its position in the SELECT above, from 0 for OurName up to 11 for
        // MNSRs.
        auto stored = [&setup](int column) { return setup[0][column].toString(); };

        // One fixed day serves both the exchange file and the printed form, so their dates can be
        // compared exactly.
        const QDate day(2026, 4, 7);
        QList<bank::PaymentOrder> orders;
        QList<report::PreparedDocument> forms;
        PPReport paymentOrder;
        // One PPReport serves every advance: each advance is opened before its order and form are
        // read, and closed before the next id is set.
        for (const QVariantList &advance : advances) {
            paymentOrder.setAdvanceId(advance[0].toInt());
            paymentOrder.open();
            orders << bank::paymentOrderOf(paymentOrder, day);
            forms << paymentOrder.prepare(DateTime::fromDate(day));
            paymentOrder.close();
        }
        // A fixed creation time lets the header's date and time fields be checked exactly.
        const QByteArray bytes = bank::exchangeText(orders, QDateTime(day, QTime(14, 5, 9)));
        const BankFile file = readBankFile(bytes);
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        // Cyrillic text as single bytes of windows-1251, not as UTF-8.
        QVERIFY(bytes.contains("\xc2\xe5\xf0\xf1\xe8\xff\xd4\xee\xf0\xec\xe0\xf2\xe0=1.03\r\n"));

        QCOMPARE(file.header.keys(), HeaderKeys);
        QCOMPARE(file.header.value(QStringLiteral("Кодировка")), QStringLiteral("Windows"));
        // The creation, start and end dates all equal the fixed day, and the account is the stored
        // OurRs.
        QCOMPARE(file.header.value(QStringLiteral("ДатаСоздания")), QStringLiteral("07.04.2026"));
        QCOMPARE(file.header.value(QStringLiteral("ВремяСоздания")), QStringLiteral("14:05:09"));
        QCOMPARE(file.header.value(QStringLiteral("ДатаНачала")), QStringLiteral("07.04.2026"));
        QCOMPARE(file.header.value(QStringLiteral("ДатаКонца")), QStringLiteral("07.04.2026"));
        QCOMPARE(file.header.value(QStringLiteral("РасчСчет")), stored(5));
        QCOMPARE(file.header.value(QStringLiteral("Документ")), QStringLiteral("Платежное поручение"));

        // One section per advance, in the ascending id order of the query.
        QCOMPARE(file.documents.size(), advances.size());
        for (qsizetype i = 0; i < advances.size(); ++i) {
            const Block &doc = file.documents[i];
            auto value = [&doc](const char *key) { return doc.value(QString::fromUtf8(key)); };
            // Looks an item up by name on this advance's form; a missing item yields a marker
            // text, so the comparison fails instead of reading through null.
            auto shown = [&form = forms[i]](const char *item) {
                const report::Primitive *p = form.find(QString::fromLatin1(item));
                return p ? p->text() : QStringLiteral("<не на форме>");
            };
            QCOMPARE(doc.keys(), DocumentKeys);
            QCOMPARE(value("СекцияДокумент"), QStringLiteral("Платежное поручение"));
            QCOMPARE(value("Номер"), advances[i][0].toString());
            QCOMPARE(value("Номер"), shown("QRDBText1"));
            QCOMPARE(value("Дата"), shown("QRSysData1"));

            // The form's amount with a point, and the store's to the kopeck.
            QString printed = shown("QRDBText9").replace(QLatin1Char(','), QLatin1Char('.'));
            // The form may print a sum under one ruble as ",50"; the file writes "0.50", so a
            // leading zero is added before comparing.
            if (printed.startsWith(QLatin1Char('.')))
                printed.prepend(QLatin1Char('0'));
            QCOMPARE(value("Сумма"), printed);
            // Exactly two parts, with two digits after the point: whole roubles and kopecks.
            const QStringList parts = value("Сумма").split(QLatin1Char('.'));
            QCOMPARE(parts.size(), 2);
            QCOMPARE(parts[1].size(), 2);
            const qint64 kopecks = parts[0].toLongLong() * 100 + parts[1].toLongLong();
            // The stored SUMMA is taken as a whole number of hundredths of a kopeck, and 50 of
            // them is half a kopeck, the most that rounding to the kopeck can move it. For
            // example, a stored 123456 gives "12.35", which is 1235 kopecks or 123500, a gap of
            // 44.
            QVERIFY2(qAbs(kopecks * 100 - advances[i][1].toLongLong()) <= 50, qPrintable(value("Сумма")));

            // Each key with the SETUP column and the form item it must equal; the plain key and
            // the key ending in 1 for each party map to the same column and item.
            const struct
            {
                const char *key;
                int column;
                const char *item;
            } parties[] = {
                {"ПлательщикСчет", 5, "QRDBText8"},     {"Плательщик", 0, "QRDBText14"},
                {"ПлательщикИНН", 1, "QRDBText13"},     {"Плательщик1", 0, "QRDBText14"},
                {"ПлательщикРасчСчет", 5, "QRDBText8"}, {"ПлательщикБанк1", 2, "QRDBText10"},
                {"ПлательщикБИК", 3, "QRDBText7"},      {"ПлательщикКорсчет", 4, "QRDBText6"},
                {"ПолучательСчет", 11, "QRDBText4"},    {"Получатель", 6, "QRDBText12"},
                {"ПолучательИНН", 7, "QRDBText11"},     {"Получатель1", 6, "QRDBText12"},
                {"ПолучательРасчСчет", 11, "QRDBText4"}, {"ПолучательБанк1", 8, "QRDBText5"},
                {"ПолучательБИК", 9, "QRDBText2"},      {"ПолучательКорсчет", 10, "QRDBText3"},
            };
            // Each key is checked twice, once against SETUP and once against the form, and the
            // failure message names the key.
            for (const auto &p : parties) {
                QVERIFY2(value(p.key) == stored(p.column), p.key);
                // The form wraps a long name over its lines.
                QVERIFY2(value(p.key) == shown(p.item).replace(QLatin1Char('\n'), QLatin1Char(' ')), p.key);
            }
            QCOMPARE(value("ВидПлатежа"), shown("QRLabel4"));
            QCOMPARE(value("ВидОплаты"), shown("QRLabel20"));
            QCOMPARE(value("ВидОплаты"), QStringLiteral("01"));
            QCOMPARE(value("Очередность"), shown("QRLabel25"));
            // The purpose text is the two form items joined with nothing between them.
            QCOMPARE(value("НазначениеПлатежа"), shown("QRLabel31") + shown("QRDBText15"));
            QVERIFY(value("НазначениеПлатежа").endsWith(QStringLiteral(" года.")));
            // These keys are present, as the key list comparison above shows, but must be empty.
            for (const QString &key : EmptyKeys)
                QVERIFY2(doc.value(key).isEmpty(), qPrintable(key));
        }

        // Written over an older file: replaced whole, nothing else left.
        QTemporaryDir out;
        const QString target = out.filePath(QStringLiteral("выгрузка.txt"));
        // An older file sits at the target, so the write must replace it rather than add to it.
        QVERIFY(writeFile(target, QByteArrayLiteral("прежний файл")));
        bank::writeExchangeFile(target, orders, QDateTime(day, QTime(14, 5, 9)), {demo.path()});
        QCOMPARE(readFile(target), bytes);
        // Only the target remains, with no temporary or backup file left beside it.
        QCOMPARE(entries(out.path()), QStringList{QStringLiteral("выгрузка.txt")});
    }

    void badRequisitesAreRefused_data()
    {
        QTest::addColumn<QString>("column");    // the SETUP column changed; empty: the advance is of 0
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("payer's INN missing") << "OurINN" << "" << "«Наши реквизиты», ИНН: не заполнено.";
        QTest::newRow("payer's INN of wrong control digits")
            << "OurINN" << "7701234567" << "«Наши реквизиты», ИНН «7701234567»: неверные контрольные цифры.";
        QTest::newRow("payer's name blank") << "OurName" << "   " << "«Наши реквизиты», Наименование: не заполнено.";
        QTest::newRow("payee's BIK short")
            << "MNSBIK" << "04458300" << "«Реквизиты МНС», БИК «04458300»: БИК состоит из 9 цифр.";
        QTest::newRow("payer's account against its BIK")
            << "OurRs" << "40702810500000012346"
            << "«Наши реквизиты», Расчетный счет «40702810500000012346»: счет не сходится с БИК 044525219 по "
               "контрольному ключу.";
        QTest::newRow("payee's correspondent account missing")
            << "MNSKorrSch" << "" << "«Реквизиты МНС», Корр. счет: не заполнено.";
        QTest::newRow("payee's INN of letters") << "MNSINN" << "77О1107259"
                                               << "«Реквизиты МНС», ИНН «77О1107259»: ИНН состоит из 10 или 12 цифр.";
        QTest::newRow("payee's name outside windows-1251")
            << "MNSNAME" << "ИМНС \U0001F600"
            << "«Реквизиты МНС», Наименование «ИМНС \U0001F600»: знак «\U0001F600» не записывается в кодировке "
               "Windows-1251.";
        QTest::newRow("payer's bank outside windows-1251")
            << "OurBank" << "Банк 公司"
            << "«Наши реквизиты», Наименование Банка «Банк 公司»: знак «公» не записывается в кодировке Windows-1251.";
        QTest::newRow("line break in the payer's name")
            << "OurName" << "ООО\r\nКонецФайла"
            << "«Наши реквизиты», Наименование: в значении перевод строки или другой управляющий знак.";
        // The one row that changes no requisite: an advance of zero, refused for its amount.
        QTest::newRow("amount of nothing") << "" << "" << "сумма 0.00 — платёж должен быть больше нуля.";
    }
    void badRequisitesAreRefused()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, message);
        // A fresh store for each row, so one row's changed requisite never reaches the next.
        reporttest::DocStore doc;
        QVERIFY2(doc.error().isEmpty(), qPrintable(doc.error()));
        StoreFixture &s = doc.store();
        QVariantList values;
        for (const QString &v : GoodRequisites)
            values << v;
        // Builds "OurName = ?, OurINN = ?, …" and binds the values in the order of GoodRequisites,
        // so every requisite starts valid.
        QStringList assignments;
        for (const char *c : RequisiteColumns)
            assignments << QLatin1String(c) + QStringLiteral(" = ?");
        const StoreFixture::Result set =
            s.exec(QStringLiteral("UPDATE SETUP SET ") + assignments.join(QStringLiteral(", ")), values);
        QVERIFY2(set.error.isEmpty(), qPrintable(set.error));
        int id = 0;
        // For the zero row, an advance of 0 is inserted straight into the store and its id is the
        // highest ID_AVANS; insertAdvanceUnchecked reports an error as text, empty on success.
        if (column.isEmpty()) {
            const QString refused = s.insertAdvanceUnchecked(QStringLiteral("2025-01-01"), 0);
            QVERIFY2(refused.isEmpty(), qPrintable(refused));
            id = s.scalar(QStringLiteral("SELECT max(ID_AVANS) FROM AVANS")).toInt();
        } else {
            // A distributor with one order for one good at 100 gives accrue() something to accrue;
            // only once the advance exists is the single column set to the bad value.
            const int d = s.addDistributor(QStringLiteral("Петров Пётр"));
            s.addLine(s.addOrder(QDate(2025, 1, 10), d), s.addGood(QStringLiteral("Крем"), 100.0, true), 1);
            id = doc.accrue();
            const StoreFixture::Result bad =
                s.exec(QStringLiteral("UPDATE SETUP SET %1 = ?").arg(column), {value});
            QVERIFY2(bad.error.isEmpty(), qPrintable(bad.error));
        }
        QVERIFY(id > 0);

        PPReport paymentOrder;
        paymentOrder.setAdvanceId(id);
        paymentOrder.open();
        const bank::PaymentOrder order = bank::paymentOrderOf(paymentOrder, QDate(2025, 2, 3));
        paymentOrder.close();
        // problemOf prefixes the message with the order's number, which is the advance id.
        QCOMPARE(bank::problemOf(order), QStringLiteral("Платёжное поручение № %1: ").arg(id) + message);

        QTemporaryDir out;
        const QString existing = out.filePath(QStringLiteral("прежний.txt"));
        const QString fresh = out.filePath(QStringLiteral("новый.txt"));
        QVERIFY(writeFile(existing, QByteArrayLiteral("прежний файл")));
        // Both an existing target and a fresh one are tried, and each write must throw
        // BankFileError with the same message.
        for (const QString &target : {existing, fresh}) {
            QString refusal;
            try {
                bank::writeExchangeFile(target, {order}, QDateTime::currentDateTime());
            } catch (const bank::BankFileError &e) {
                refusal = e.message();
            }
            QCOMPARE(refusal, QStringLiteral("Платёжное поручение № %1: ").arg(id) + message);
        }
        // The older file keeps its bytes, and the fresh one is never made.
        QCOMPARE(readFile(existing), QByteArrayLiteral("прежний файл"));
        QCOMPARE(entries(out.path()), QStringList{QStringLiteral("прежний.txt")});
    }

    // The batch printer: several advances in one file in the order named;
    // several advances in another format, an unknown one, the bank format
    // for another document: refused, nothing written.
    void batchPrinterWritesBankFiles()
    {
        DemoStore demo;
        QVERIFY2(demo.error().isEmpty(), qPrintable(demo.error()));
        // Descending, so ids[0] is the highest id and ids.last() the lowest; naming the highest
        // first checks that the file follows the argument order, not the id order.
        const QList<QVariantList> ids = demo.rows(QStringLiteral("SELECT ID_AVANS FROM AVANS ORDER BY 1 DESC"));
        QVERIFY(ids.size() >= 2);
        const QString last = ids[0][0].toString();
        const QString first = ids.last()[0].toString();
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("банк.txt"));
        const tarvo::test::ToolRun r = tarvo::test::runPrintTool({"payment-order", last, first, "--format", "bank", "-o", path}, demo.folder());
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const BankFile file = readBankFile(readFile(path));
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(file.documents.size(), 2);
        QCOMPARE(file.documents[0].value(QStringLiteral("Номер")), last);
        QCOMPARE(file.documents[1].value(QStringLiteral("Номер")), first);
        // The tool stamps the header with today's date from the clock, not with a fixed day.
        QCOMPARE(file.header.value(QStringLiteral("ДатаСоздания")), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

        // Each bad command with its expected exit code and a fragment that its stderr must
        // contain.
        const struct
        {
            QStringList arguments;
            int exitCode;
            QString message;
        } refusals[] = {
            {{"payment-order", first, "999", "--format", "bank"}, 1, "Аванс № 999 не найден."},
            {{"payment-order", first, last}, 1, "Несколько авансов записываются только в файл для банка"},
            {{"payment-order", first, "--format", "doc"}, 1, "допустимы pdf, text, csv, html и bank"},
            {{"receipt", "1", "--format", "bank"}, 1, "Неизвестный формат «bank»: допустимы pdf, text, csv и html."},
            {{"payment-order", "--format", "bank"}, 2, "Для «payment-order» нужно одно или несколько значений"},
        };
        for (const auto &refusal : refusals) {
            const QString target = out.filePath(QStringLiteral("отказ.txt"));
            const tarvo::test::ToolRun bad = tarvo::test::runPrintTool(refusal.arguments + QStringList{"-o", target}, demo.folder());
            QVERIFY2(bad.exitCode == refusal.exitCode, qPrintable(refusal.arguments.join(' ') + '\n' + bad.err));
            QVERIFY2(bad.err.contains(refusal.message), qPrintable(bad.err));
            // After each refusal only the earlier bank file is in the folder, so the refused run
            // wrote nothing.
            QCOMPARE(entries(out.path()), QStringList{QStringLiteral("банк.txt")});
        }

        // A requisite the bank refuses, named on stderr.
        {
            // A writer connection in its own block, removed after the block so that no handle to
            // it is still alive.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo-writer"));
            db.setDatabaseName(demo.path());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("UPDATE SETUP SET MNSBIK = '1234'")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("demo-writer"));
        // The same path as the good run: a refused write must leave that file as it was.
        const tarvo::test::ToolRun bad = tarvo::test::runPrintTool({"payment-order", first, "--format", "bank", "-o", path}, demo.folder());
        QCOMPARE(bad.exitCode, 1);
        QVERIFY2(bad.err.contains(QStringLiteral("«Реквизиты МНС», БИК «1234»: БИК состоит из 9 цифр.")),
                 qPrintable(bad.err));
        // The file still holds the two documents of the first run.
        QCOMPARE(readBankFile(readFile(path)).documents.size(), 2);
    }
};

TARVO_TEST_GUI_MAIN(TestReportBankFile)

#include "tst_report_bank_file.moc"
