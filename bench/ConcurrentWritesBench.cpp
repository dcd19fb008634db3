// tarvo-bench-writes: two processes write the same record of one store, each
// as a window saves an edit: it reads the record (the values the dialog
// starts from), then, in one write transaction, compares them with the store
// and writes what it read plus one. The record holds a counter, so every
// write that committed must show in it: the counter's growth against the
// writes reported committed counts the lost updates. Refused writes (another
// process changed the record in between) read again and try anew, as a user
// who takes the stored values does.
//
//   tarvo-bench-writes [--writes N] [--unchecked]
//
// N writes in all (10,000 by default), half by each process, on a new store
// in a temporary folder. --unchecked leaves the comparison out, to show what
// it prevents. Prints the writes committed, refused and busy, the lost ones
// and the time; exits with 1 when a write was lost. Not a test.

#include "data/Connection.h"
#include "data/DataError.h"
#include "data/RecordCheck.h"
#include "data/WriteTransaction.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <optional>

using namespace tarvo;

namespace {

struct Counts
{
    qint64 committed = 0;
    qint64 refused = 0;
    qint64 busy = 0;
};

record::Record counterRecord()
{
    return {QStringLiteral("DISTRIBUTOR"), QStringLiteral("ID_DISTRIBUTOR"), 1,
            {{QStringLiteral("PHONE"), QStringLiteral("Телефон"), FieldType::Text, QVariant()}}};
}

// One process's share: `count` committed writes of the counter.
Counts write(const QString &store, qint64 count, bool checked)
{
    Connection connection(store);
    Counts counts;
    record::Record base = counterRecord();
    while (counts.committed < count) {
        base.fields = record::read(&connection, base);
        const qint64 seen = base.fields.value(0).value.toString().toLongLong();
        // The time a user takes between the dialog's showing and OK, short
        // and uneven, so that the other process's writes fall into it.
        QThread::usleep(QRandomGenerator::global()->bounded(500));
        try {
            WriteTransaction transaction(&connection);
            if (checked)
                record::checkUnchanged(&connection, base, QStringLiteral("Дистрибьютор"));
            QSqlQuery q(connection.database());
            q.prepare(QStringLiteral("UPDATE DISTRIBUTOR SET PHONE = ? WHERE ID_DISTRIBUTOR = 1"));
            q.addBindValue(QString::number(seen + 1));
            if (!q.exec())
                throw DataError::fromSql(q.lastError());
            transaction.commit();
            ++counts.committed;
        } catch (const record::Conflict &) {
            ++counts.refused;
        } catch (const DataError &) {
            ++counts.busy;
        }
    }
    return counts;
}

qint64 counter(const QString &store)
{
    Connection connection(store);
    return record::read(&connection, counterRecord()).value(0).value.toString().toLongLong();
}

std::optional<Counts> parseCounts(const QByteArray &line)
{
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() != 3)
        return std::nullopt;
    return Counts{parts[0].toLongLong(), parts[1].toLongLong(), parts[2].toLongLong()};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    const bool checked = !args.removeAll(QStringLiteral("--unchecked"));

    try {
        // A writer process: --writer STORE COUNT; prints its counts.
        if (args.size() == 3 && args[0] == QLatin1String("--writer")) {
            const Counts c = write(args[1], args[2].toLongLong(), checked);
            out << c.committed << ' ' << c.refused << ' ' << c.busy << '\n';
            return 0;
        }
        qint64 writes = 10000;
        if (args.size() == 2 && args[0] == QLatin1String("--writes") && args[1].toLongLong() >= 2) {
            writes = args[1].toLongLong();
        } else if (!args.isEmpty()) {
            err << "Использование:\n  tarvo-bench-writes [--writes N] [--unchecked]\n";
            return 2;
        }

        QTemporaryDir folder;
        const QString store = folder.filePath(QString::fromLatin1(Connection::FileName));
        store::create(store);
        {
            Connection connection(store);
            QSqlQuery q(connection.database());
            if (!q.exec(QStringLiteral("INSERT INTO Distributor_Insert VALUES ('Счётчик', '', '0', '1970-01-01')")))
                throw DataError::fromSql(q.lastError());
        }
        const qint64 before = counter(store);

        QElapsedTimer clock;
        clock.start();
        QList<QProcess *> writers;
        for (int i = 0; i < 2; ++i) {
            auto *p = new QProcess(&app);
            QStringList writerArgs{QStringLiteral("--writer"), store, QString::number(writes / 2 + (i == 0 ? writes % 2 : 0))};
            if (!checked)
                writerArgs << QStringLiteral("--unchecked");
            p->start(QCoreApplication::applicationFilePath(), writerArgs);
            writers << p;
        }
        Counts total;
        for (QProcess *p : std::as_const(writers)) {
            p->waitForFinished(-1);
            const std::optional<Counts> c = parseCounts(p->readAllStandardOutput());
            if (p->exitCode() != 0 || !c) {
                err << "Процесс записи завершился с ошибкой: " << p->readAllStandardError() << '\n';
                return 1;
            }
            total.committed += c->committed;
            total.refused += c->refused;
            total.busy += c->busy;
        }
        const double seconds = double(clock.elapsed()) / 1000.0;
        const qint64 lost = total.committed - (counter(store) - before);
        out << "writes:           " << writes << " by two processes"
            << (checked ? ", compared before writing" : ", without the comparison") << '\n';
        out << "committed:        " << total.committed << '\n';
        out << "refused:          " << total.refused << " (the record changed between read and write)\n";
        out << "busy:             " << total.busy << '\n';
        out << "lost:             " << lost << '\n';
        out << QStringLiteral("time:             %1 s, %2 ms a committed write\n")
                   .arg(seconds, 0, 'f', 1)
                   .arg(seconds * 1000.0 / double(qMax<qint64>(total.committed, 1)), 0, 'f', 2);
        return lost == 0 ? 0 : 1;
    } catch (const UserError &e) {
        err << "Ошибка: " << e.message() << '\n';
        return 1;
    }
}
