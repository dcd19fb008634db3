// The command lines of the tools as a user types them: --help and --version
// answer on stdout with exit code 0; an unknown option, a missing or
// unexpected value and a wrong number are refused on stderr with exit code 2,
// before anything is written to the working folder or the folders named.
#include "tests/common/TestMain.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Paths of the programs to run, taken from build-time macros and passed as-is to QProcess.
const QString Store = QStringLiteral(TARVO_STORE_TOOL);
const QString Print = QStringLiteral(TARVO_PRINT_TOOL);
const QString Crash = QStringLiteral(TARVO_CRASHTEST);
const QString Bench = QStringLiteral(TARVO_BENCH);
const QString BenchOrders = QStringLiteral(TARVO_BENCH_ORDERS);

// Anchored at the start of stdout: the usage heading, any lines (the pattern is compiled with
// DotMatchesEverythingOption), then the options heading with the -h and -v lines. " +" allows any
// column alignment, and rows append the lines specific to each tool.
const QString Help = QStringLiteral("^Использование:\n.*\nКлючи:\n  -h, --help +показать эту справку\n"
                                    "  -v, --version +показать версию\n");
// For example, "tarvo-store 1.4\n" matches version("tarvo-store"), but "1.4.2" and any text after
// the newline do not.
QString version(const QString &tool)
{
    return QStringLiteral("^%1 \\d+\\.\\d+\n$").arg(tool);
}

} // namespace

class TestCliTools : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void commandLine_data()
    {
        QTest::addColumn<QString>("program");
        // The placeholders are replaced with paths in a fresh temporary folder for each row.
        QTest::addColumn<QStringList>("arguments");  // @FILE: a file, @DIR: a folder, in the working folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");            // a pattern stdout matches; empty: stdout is empty
        QTest::addColumn<QString>("err");            // a text stderr holds; empty: stderr is empty

        // "(.*\n)?" lets any lines come between the common help and the tool's own option line.
        QTest::newRow("store --help") << Store << QStringList{"--help"} << 0
                                      << Help + "(.*\n)?  --orders N +число заказов" << "";
        QTest::newRow("store -h, the usage first") << Store << QStringList{"-h"} << 0
                                                   << "^Использование:\n  tarvo-store create \\[--force\\] ФАЙЛ" << "";
        QTest::newRow("store --version") << Store << QStringList{"--version"} << 0 << version("tarvo-store") << "";
        QTest::newRow("store -v") << Store << QStringList{"-v"} << 0 << version("tarvo-store") << "";
        QTest::newRow("store unknown option") << Store << QStringList{"create", "--bogus", "@FILE"} << 2 << ""
                                              << "tarvo-store: Неизвестный ключ «--bogus».";
        // The option is refused even when it comes after the file argument.
        QTest::newRow("store unknown option after the file")
            << Store << QStringList{"create", "@FILE", "--bogus"} << 2 << "" << "Неизвестный ключ «--bogus».";
        QTest::newRow("store value of a switch") << Store << QStringList{"create", "--force=yes", "@FILE"} << 2 << ""
                                                 << "Ключ «--force» не принимает значения.";
        // --lines is the last argument, so it has no value after it.
        QTest::newRow("store missing value") << Store << QStringList{"generate", "--orders", "2", "@FILE", "--lines"}
                                             << 2 << "" << "После ключа «--lines» нужно значение.";
        // Here "-3" is taken as the value of --orders and refused as a size, not as an unknown
        // option.
        QTest::newRow("store negative size") << Store
                                             << QStringList{"generate", "--orders", "-3", "--lines", "2", "@FILE"} << 2
                                             << "" << "неотрицательные целые числа";
        QTest::newRow("store size for create") << Store << QStringList{"create", "--orders", "2", "@FILE"} << 2 << ""
                                               << "только для generate";
        QTest::newRow("store unknown command") << Store << QStringList{"drop", "@FILE"} << 2 << ""
                                               << "Неизвестная команда «drop».";
        QTest::newRow("store --help names the copies")
            << Store << QStringList{"--help"} << 0
            << "\n  tarvo-store backup \\[--force\\] ФАЙЛ КОПИЯ\n.*\n  tarvo-store restore КОПИЯ ФАЙЛ " << "";
        QTest::newRow("store backup without the copy") << Store << QStringList{"backup", "@FILE"} << 2 << ""
                                                       << "Для backup нужны ФАЙЛ и КОПИЯ.";
        QTest::newRow("store restore without the store") << Store << QStringList{"restore", "@FILE"} << 2 << ""
                                                         << "Для restore нужны КОПИЯ и ФАЙЛ.";
        // @DIR here only supplies a second path for restore.
        QTest::newRow("store restore with --force") << Store << QStringList{"restore", "--force", "@FILE", "@DIR"}
                                                    << 2 << "" << "restore не принимает --force";
        // check takes exactly one file, so a second path is refused.
        QTest::newRow("store check of two files") << Store << QStringList{"check", "@FILE", "@DIR"} << 2 << ""
                                                  << "Нужны команда и один файл.";

        QTest::newRow("print --help") << Print << QStringList{"--help"} << 0
                                      << Help + "(.*\n)?  -o, --output ФАЙЛ +файл результата\n(.*\n)?\nБез --store"
                                      << "";
        QTest::newRow("print --version") << Print << QStringList{"--version"} << 0 << version("tarvo-print") << "";
        QTest::newRow("print --help names the bank file")
            << Print << QStringList{"--help"} << 0
            << "\n  tarvo-print payment-order НОМЕР_АВАНСА\\.\\.\\. -o ФАЙЛ \\[--format pdf\\|text\\|csv\\|html\\|bank\\]"
            << "";
        QTest::newRow("print unknown option") << Print << QStringList{"receipt", "1", "-o", "@FILE", "--bogus"} << 2
                                              << "" << "tarvo-print: Неизвестный ключ «--bogus».";
        QTest::newRow("print unknown short option") << Print << QStringList{"receipt", "1", "-x", "-o", "@FILE"} << 2
                                                    << "" << "Неизвестный ключ «-x».";
        QTest::newRow("print missing output name") << Print << QStringList{"receipt", "1", "-o"} << 2 << ""
                                                   << "После ключа «-o» нужно значение.";

        // The writer's and the holder's roles are the driver's own: not in the help.
        QTest::newRow("crashtest --help") << Crash << QStringList{"--help"} << 0
                                          << "^(?!.*--(writer|hold))" + Help + "(.*\n)?  --kills N " << "";
        QTest::newRow("crashtest --version") << Crash << QStringList{"--version"} << 0
                                             << version("tarvo-crashtest") << "";
        QTest::newRow("crashtest unknown option") << Crash << QStringList{"--kills", "2", "--dir", "@DIR", "--bogus"}
                                                  << 2 << "" << "tarvo-crashtest: Неизвестный ключ «--bogus».";
        // 0 is below the minimum of 1 kill.
        QTest::newRow("crashtest no kills") << Crash << QStringList{"--kills", "0", "--dir", "@DIR"} << 2 << ""
                                            << "--kills: нужно целое число от 1.";
        // "x" is not a number at all, so it is refused as a seed.
        QTest::newRow("crashtest seed that is none") << Crash << QStringList{"--seed", "x", "--dir", "@DIR"} << 2
                                                     << "" << "--seed: нужно целое неотрицательное число.";
        QTest::newRow("crashtest stray argument") << Crash << QStringList{"--dir", "@DIR", "8"} << 2 << ""
                                                  << "Лишний аргумент «8».";
        // A writer would write its store into the working folder.
        QTest::newRow("crashtest writer with options") << Crash << QStringList{"--writer", "--kills", "2"} << 2 << ""
                                                       << "не сочетаются";

        QTest::newRow("bench --help") << Bench << QStringList{"--help"} << 0
                                      << "^Использование:\n  tarvo-bench \\[--runs N\\]" << "";
        QTest::newRow("bench unknown option") << Bench << QStringList{"--bogus", "@FILE"} << 2 << ""
                                              << "Неизвестный ключ «--bogus».";
        QTest::newRow("bench-orders --version") << BenchOrders << QStringList{"--version"} << 0
                                                << version("tarvo-bench-orders") << "";
        // 0 falls outside the allowed range of 1 to 1000 runs.
        QTest::newRow("bench-orders no runs") << BenchOrders << QStringList{"--runs", "0", "@FILE"} << 2 << ""
                                              << "--runs: нужно целое число от 1 до 1000.";
    }
    void commandLine()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);

        // A fresh, empty folder for each row: it is the working folder and holds the placeholder
        // paths, and it must still be empty at the end.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // @FILE becomes <folder>/Tarvo.mdb and @DIR becomes <folder>/crash. Neither is created
        // beforehand, so the final check shows whether a tool created either one.
        arguments.replaceInStrings(QStringLiteral("@FILE"), folder.filePath(QStringLiteral("Tarvo.mdb")));
        arguments.replaceInStrings(QStringLiteral("@DIR"), folder.filePath(QStringLiteral("crash")));

        QProcess p;
        // Files a tool writes relative to its working folder would also land in the folder that is
        // checked.
        p.setWorkingDirectory(folder.path());
        // The window tools' toolkit notes a missing runtime folder on stderr.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // m_runtime lies outside the checked folder, so anything written there is not counted.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        // On a timeout, the failure message carries the process's error string.
        QVERIFY2(p.waitForFinished(60000), qPrintable(p.errorString()));
        // The output is read after the process has finished and is decoded as UTF-8 so that it
        // compares with the Russian texts.
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(p.readAllStandardError());
        // A crash ends with CrashExit and is caught here, before the exit code is looked at.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // On a mismatch, the message shows the actual code followed by stderr.
        QVERIFY2(p.exitCode() == exitCode, qPrintable(QString::number(p.exitCode()) + u'\n' + stdErr));

        if (out.isEmpty()) {
            QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
        } else {
            // Without a leading ^ the pattern may match anywhere in stdout, and text may follow
            // the match.
            const QRegularExpression pattern(out, QRegularExpression::DotMatchesEverythingOption);
            QVERIFY2(pattern.isValid(), qPrintable(pattern.errorString()));
            QVERIFY2(pattern.match(stdOut).hasMatch(), qPrintable(stdOut));
        }
        if (err.isEmpty()) {
            QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
        } else {
            // err is a plain substring, not a pattern.
            QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
            // A refusal shows the usage and where to read more.
            const QString tool = QFileInfo(program).fileName();
            // The tool's name is the file name of the program path, and a refusal must print its
            // usage block.
            QVERIFY2(stdErr.contains(QStringLiteral("Использование:\n  ") + tool), qPrintable(stdErr));
            // The pointer to --help must be the very last line of stderr.
            QVERIFY2(stdErr.endsWith(QStringLiteral("Справка: %1 --help\n").arg(tool)), qPrintable(stdErr));
        }
        // Neither an answer nor a refusal writes anything.
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }

private:
    // Shared by every row and kept for the lifetime of the test object.
    QTemporaryDir m_runtime;
};

TARVO_TEST_CORE_MAIN(TestCliTools)

#include "tst_cli_tools.moc"
