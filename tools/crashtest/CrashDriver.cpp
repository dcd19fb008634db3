/*
 * Runs the crash test. It creates a fresh store with one distributor and five goods. Then, each
 * round, it starts this program as a writer, waits for the writer's "ready" line, and kills it
 * with SIGKILL after a random delay drawn from a seeded generator. The writer's output goes to
 * CrashModel::read. The store is then reopened with the program's identity, checkStore runs
 * SQLite's integrity and foreign-key checks, and CrashModel::verify compares the rows with the
 * reported commits. Totals for all rounds are printed at the end and decide the exit code: 2 when
 * setup or starting a writer fails, 1 on any missing, phantom, damaged or writer-error count, and
 * 0 otherwise.
 */
#include "CrashDriver.h"

#include "CrashModel.h"

#include "data/Connection.h"
#include "data/DataError.h"
#include "store/Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace tarvo::crashtest {

namespace {

// Number of goods created. Their setup prices go into the model as good * 10000 + 5000.
constexpr int Goods = 5;

// The store the writers start from: one distributor, a few goods.
QString setUpStore(CrashModel &model)
{
    Connection connection(Connection::workingFolderStore());
    try {
        // Creates the store file named Connection::FileName in the current folder, which runDriver
        // has already switched to the test folder.
        store::create(QDir::current().absoluteFilePath(QString::fromLatin1(Connection::FileName)));
        QSqlQuery q(connection.database());
        if (!q.exec(QStringLiteral("INSERT INTO Distributor_Insert VALUES ('Иванов Иван Иванович', "
                                   "'г. Москва' || char(13, 10), '', '1970-01-15')")))
            return q.lastError().text();
        for (int good = 1; good <= Goods; ++good) {
            // Good 3 is inserted with price '3.5' and recorded in the model as 35000, so verify
            // expects GOOD.PRICE to hold 35000 for it.
            if (!q.exec(QStringLiteral("INSERT INTO Good_Insert VALUES ('Товар %1', '%1.5', 1)").arg(good)))
                return q.lastError().text();
            model.setPrice(good, good * 10000 + 5000);
        }
    } catch (const DataError &e) {
        // Errors come back as text; an empty string means the setup worked.
        return e.message();
    }
    return {};
}

struct Check
{
    bool damaged = false;
    QString detail;
};

// The program's own open rolls back what the kill left unfinished; the
// checks then read the whole file.
Check checkStore(Connection &connection)
{
    Check c;
    try {
        QSqlQuery q(connection.database());
        QStringList integrity;
        if (!q.exec(QStringLiteral("PRAGMA integrity_check"))) {
            c.damaged = true;
            c.detail = q.lastError().text();
            return c;
        }
        while (q.next())
            integrity << q.value(0).toString();
        if (integrity != QStringList{QStringLiteral("ok")}) {
            c.damaged = true;
            c.detail = integrity.join(QStringLiteral("; "));
            return c;
        }
        if (!q.exec(QStringLiteral("PRAGMA foreign_key_check"))) {
            c.damaged = true;
            c.detail = q.lastError().text();
            return c;
        }
        // foreign_key_check returns one row for each broken reference. Only the first row's table
        // and row id are reported.
        if (q.next()) {
            c.damaged = true;
            c.detail = QStringLiteral("нарушена ссылка: таблица %1, строка %2")
                           .arg(q.value(0).toString(), q.value(1).toString());
        }
    } catch (const DataError &e) {
        c.damaged = true;
        c.detail = e.message();
    }
    return c;
}

} // namespace

int runDriver(const DriverOptions &options)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTemporaryDir temporary;
    // The temporary folder is used only when no folder is given, and it is removed when runDriver
    // returns.
    const QString folder = options.folder.isEmpty() ? temporary.path() : options.folder;
    if (!QDir().mkpath(folder)) {
        err << "Не удалось создать папку " << folder << '\n';
        return 2;
    }
    const QString saved = QDir::currentPath();
    QDir::setCurrent(folder);
    const QString storePath = QDir::current().absoluteFilePath(QString::fromLatin1(Connection::FileName));
    // An existing store is refused, so the file starts in exactly the state the model records
    // during setup.
    if (QFileInfo::exists(storePath)) {
        err << "В папке " << folder << " уже есть " << Connection::FileName << '\n';
        return 2;
    }

    CrashModel model;
    const QString setUpError = setUpStore(model);
    if (!setUpError.isEmpty()) {
        err << "Не удалось подготовить хранилище: " << setUpError << '\n';
        return 2;
    }

    // The seed fixes the sequence of kill delays, so two runs with the same options kill at the
    // same offsets.
    QRandomGenerator random(options.seed);
    int kills = 0;
    int journals = 0;
    int damaged = 0;
    int missing = 0;
    int phantom = 0;
    int writerErrors = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 1; round <= options.kills; ++round) {
        QProcess writer;
        writer.setProgram(options.program);
        writer.setArguments({QStringLiteral("--writer")});
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start();
        if (!writer.waitForStarted(10000)) {
            err << "Писатель не запустился: " << writer.errorString() << '\n';
            return 2;
        }
        QByteArray output;
        // Reads the writer's stdout in waits of up to 100 ms until "ready\n" arrives or the writer
        // stops. Everything read so far is kept for the model.
        while (!output.contains("ready\n") && writer.state() == QProcess::Running) {
            writer.waitForReadyRead(100);
            output += writer.readAllStandardOutput();
        }
        // The delay is spread evenly between the bounds. With 5 and 800, bounded(796) gives 0 to
        // 795, so the delay falls between 5 and 800 ms.
        const int delay = options.minDelayMs
                          + int(random.bounded(quint32(options.maxDelayMs - options.minDelayMs + 1)));
        QThread::msleep(ulong(delay));
        // Only a writer that is still running is killed, so kills counts real kills.
        if (writer.state() == QProcess::Running) {
            ::kill(pid_t(writer.processId()), SIGKILL);
            ++kills;
        }
        writer.waitForFinished(10000);
        output += writer.readAllStandardOutput();
        // An error line starts with "E " after a line break, and the message is printed from that
        // line on.
        if (output.contains("\nE ")) {
            ++writerErrors;
            err << "Писатель сообщил об ошибке: " << output.mid(output.indexOf("\nE ") + 1) << '\n';
        }
        // A non-empty rollback journal beside the store means the kill left a write unfinished. It
        // is checked before the connection below opens the store.
        if (QFileInfo(storePath + QStringLiteral("-journal")).size() > 0)
            ++journals;

        // Reading the output must come before verify, which uses and then clears the statement
        // that was in flight.
        model.read(output);
        Connection connection(Connection::workingFolderStore());
        // Opens the store with the program's identity, which rolls back the write the kill left
        // unfinished.
        connection.setExpectedIdentity(store::applicationId(), store::schemaVersion());
        const Check check = checkStore(connection);
        if (check.damaged) {
            ++damaged;
            err << "Раунд " << round << ": хранилище повреждено: " << check.detail << '\n';
        }
        // verify can throw a DataError while reading the store, and that is counted as damage.
        try {
            const CrashModel::Result r = model.verify(connection.database());
            missing += r.missing;
            phantom += r.phantom;
            if (!r.error.isEmpty())
                err << "Раунд " << round << ": " << r.error << '\n';
            for (const QString &d : r.details)
                err << "Раунд " << round << ": " << d << '\n';
        } catch (const DataError &e) {
            ++damaged;
            err << "Раунд " << round << ": " << e.message() << '\n';
        }
        // The connection is closed before the next writer opens the same file.
        connection.close();
    }
    QDir::setCurrent(saved);

    out << "kills: " << kills << '\n'
        << "commits reported: " << model.reportedCommits() << '\n'
        << "commits missing: " << missing << '\n'
        << "rows never reported: " << phantom << '\n'
        << "stores damaged: " << damaged << '\n'
        << "unfinished writes rolled back: " << journals << '\n'
        << "writer errors: " << writerErrors << '\n'
        << "seconds: " << QString::number(double(clock.elapsed()) / 1000.0, 'f', 1) << '\n';
    // Exit code 0 only when no reported commit is missing, no unreported row appeared, no store
    // was damaged and no writer reported an error.
    return missing == 0 && phantom == 0 && damaged == 0 && writerErrors == 0 ? 0 : 1;
}

} // namespace tarvo::crashtest
