// The requisites checks: INNs of 10 and 12 digits with their control digits,
// BIKs, correspondent and settlement accounts against their BIK, with real
// numbers of Russian banks, firms and the Treasury, and each of them with
// one digit mistyped or transposed.
#include "tests/common/TestMain.h"
#include "setup/Requisites.h"

#include <QtTest>

using namespace tarvo::requisites;

// Only the free functions of tarvo::requisites are called, with no window, so the core test main
// is enough.
class TestSetupRequisites : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void inn_data()
    {
        QTest::addColumn<QString>("inn");
        QTest::addColumn<QString>("problem");
        // An empty QString as the expected problem means the value passes.
        const QString control = QStringLiteral("неверные контрольные цифры");
        const QString length = QStringLiteral("ИНН состоит из 10 или 12 цифр");
        QTest::newRow("bank, 10 digits") << "7707083893" << QString();
        QTest::newRow("firm, 10 digits") << "7736207543" << QString();
        QTest::newRow("inspectorate, 10 digits") << "7701107259" << QString();
        QTest::newRow("person, 12 digits") << "500100732259" << QString();
        QTest::newRow("control digit mistyped") << "7707083894" << control;
        QTest::newRow("two digits transposed") << "7707083839" << control;
        // Changing the first digit is caught, not only changing the last one.
        QTest::newRow("first digit mistyped") << "8707083893" << control;
        // A 12-digit INN has two control digits, the 11th and the 12th, and a mistake in either is
        // reported.
        QTest::newRow("12 digits, last mistyped") << "500100732258" << control;
        QTest::newRow("12 digits, 11th mistyped") << "500100732269" << control;
        QTest::newRow("9 digits") << "770708389" << length;
        QTest::newRow("11 digits") << "77070838931" << length;
        // A letter, a blank or an empty value gives the length message, not the control-digit one,
        // even where the length is ten.
        QTest::newRow("a letter") << "77070838O3" << length;
        QTest::newRow("blank inside") << "7707 083893" << length;
        QTest::newRow("empty") << "" << length;
    }
    void inn()
    {
        QFETCH(QString, inn);
        QFETCH(QString, problem);
        QCOMPARE(innProblem(inn), problem);
    }

    void bik_data()
    {
        QTest::addColumn<QString>("bik");
        QTest::addColumn<bool>("valid");
        QTest::newRow("bank") << "044525225" << true;
        QTest::newRow("settlement centre") << "044583001" << true;
        QTest::newRow("8 digits") << "04452522" << false;
        QTest::newRow("10 digits") << "0445252250" << false;
        QTest::newRow("a letter") << "04452522S" << false;
    }
    void bik()
    {
        QFETCH(QString, bik);
        QFETCH(bool, valid);
        // Only whether bikProblem() reports anything is checked, not its wording.
        QCOMPARE(bikProblem(bik).isEmpty(), valid);
    }

    void accounts_data()
    {
        QTest::addColumn<bool>("correspondent");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("bik");
        QTest::addColumn<QString>("problem");
        const QString length = QStringLiteral("счет состоит из 20 цифр");
        // The key message names the BIK the account was checked against, so each row passes its
        // own BIK.
        auto key = [](const char *bik) { return QStringLiteral("счет не сходится с БИК %1 по контрольному ключу").arg(QLatin1String(bik)); };
        QTest::newRow("corr., Sberbank") << true << "30101810400000000225" << "044525225" << QString();
        QTest::newRow("corr., Alfa-Bank") << true << "30101810200000000593" << "044525593" << QString();
        QTest::newRow("corr., T-Bank") << true << "30101810145250000974" << "044525974" << QString();
        QTest::newRow("corr., digit mistyped") << true << "30101810400000000235" << "044525225" << key("044525225");
        // The correct Sberbank account fails against another bank's BIK, so the key check uses the
        // BIK and not the account alone.
        QTest::newRow("corr. of another bank") << true << "30101810400000000225" << "044030653" << key("044030653");
        QTest::newRow("corr., Sberbank in St Petersburg") << true << "30101810500000000653" << "044030653" << QString();
        // A 19-digit account gives the length message, not a key mismatch.
        QTest::newRow("corr., 19 digits") << true << "3010181040000000225" << "044525225" << length;
        QTest::newRow("settlement, Sberbank") << false << "40702810938000000001" << "044525225" << QString();
        QTest::newRow("settlement, Alfa-Bank") << false << "40702810801300000001" << "044525593" << QString();
        QTest::newRow("Treasury at a settlement centre") << false << "40101810800000010041" << "044583001" << QString();
        QTest::newRow("Treasury at the Central Bank") << false << "40101810045250010041" << "044525000" << QString();
        QTest::newRow("settlement, digit mistyped") << false << "40702810938000000011" << "044525225" << key("044525225");
        QTest::newRow("settlement, BIK mistyped") << false << "40702810938000000001" << "044525226" << key("044525226");
        QTest::newRow("settlement, digits transposed") << false << "40702810938000000010" << "044525225" << key("044525225");
        QTest::newRow("settlement, a letter") << false << "4070281093800000000I" << "044525225" << length;
        // Against a BIK that is no BIK the key is not told: the BIK is.
        QTest::newRow("settlement, broken BIK") << false << "40702810938000000011" << "04452522" << QString();
    }
    void accounts()
    {
        QFETCH(bool, correspondent);
        QFETCH(QString, account);
        QFETCH(QString, bik);
        QFETCH(QString, problem);
        // The flag chooses which checker runs; both take the account and the BIK.
        QCOMPARE(correspondent ? correspondentAccountProblem(account, bik) : settlementAccountProblem(account, bik),
                 problem);
    }

    // A party's failing requisites, each named with its party, caption and
    // value, in the order of the window.
    void partyNamesEveryFailingValue()
    {
        const Party good{QStringLiteral("Наши реквизиты"), QStringLiteral("7707083893"), QStringLiteral("044525225"),
                         QStringLiteral("30101810400000000225"), QStringLiteral("40702810938000000001")};
        // A party whose INN, BIK and both accounts all pass gives an empty list.
        QVERIFY(check(good).isEmpty());

        Party bad = good;
        bad.inn = QStringLiteral("7707083894");
        bad.settlementAccount = QStringLiteral("40702810938000000011");
        const QList<Problem> problems = check(bad);
        // Only the two bad values are reported, the INN before the settlement account as in the
        // window, each as «party», caption «value»: problem, ending with a full stop.
        QCOMPARE(problems.size(), 2);
        QCOMPARE(problems[0].requisite, Requisite::Inn);
        QCOMPARE(problems[0].text, QStringLiteral("«Наши реквизиты», ИНН «7707083894»: неверные контрольные цифры."));
        QCOMPARE(problems[1].requisite, Requisite::SettlementAccount);
        QCOMPARE(problems[1].text, QStringLiteral("«Наши реквизиты», Расчетный счет «40702810938000000011»: счет не "
                                                  "сходится с БИК 044525225 по контрольному ключу."));

        Party empty{QStringLiteral("Реквизиты МНС"), {}, {}, {}, {}};
        // With all four values empty, each of them is reported, giving four problems.
        QCOMPARE(check(empty).size(), 4);
    }
};

TARVO_TEST_CORE_MAIN(TestSetupRequisites)
#include "tst_setup_requisites.moc"
