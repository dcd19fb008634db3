// The one way output files are written: never over a store, a regular file
// replaced whole or not at all, a device or a named pipe written into, and
// every failure told in Russian with its real cause.
#include "tests/common/TestMain.h"
#include "data/OutputFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

using tarvo::files::write;

namespace {

// The 16 bytes a SQLite database file starts with, its closing NUL included; the explicit size
// keeps that NUL, which the plain C-string constructor would stop at.
const QByteArray SqliteHeader("SQLite format 3\0", 16);
// Eight bytes put at the head of the stray journal in the "journal" row, which must then be
// refused as a SQLite file although no store of that name exists.
const QByteArray JournalHeader("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

// QVERIFY and QCOMPARE here return only from this helper, so a failed setup is recorded but the
// calling test goes on. Opening WriteOnly truncates, which is how put(store, QByteArray()) empties
// the store.
void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray content(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// What a refused write must leave as it found: the folder's entries with
// their bytes, sizes and times of change.
QStringList snapshot(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // lstat records a symbolic link itself rather than its target, so a link turned into a
        // file shows as a change.
        struct stat st{};
        ::lstat(QFile::encodeName(path).constData(), &st);
        // One line per entry: path, octal mode, size, change time down to nanoseconds, and for
        // regular files the first 64 hex digits (32 bytes); "%PDF old" gives its full 16 digits.
        out << QStringLiteral("%1 %2 %3 %4.%5 %6")
                   .arg(path)
                   .arg(st.st_mode, 0, 8)
                   .arg(st.st_size)
                   .arg(st.st_mtim.tv_sec)
                   .arg(st.st_mtim.tv_nsec)
                   .arg(QString::fromLatin1(S_ISREG(st.st_mode) ? content(path).toHex().left(64) : QByteArray()));
    }
    // Sorting makes two snapshots comparable whatever order the iterator walks the folder in.
    out.sort();
    return out;
}

} // namespace

class TestOutputFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The reason column is a fragment looked for in the returned message, not the whole text.
    void refusedTargets_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the store in use") << "store" << "это файл базы данных, из которой читается документ";
        QTest::newRow("the store in use by another spelling") << "store spelt" << "из которой читается документ";
        QTest::newRow("the store in use through a link") << "store link" << "из которой читается документ";
        QTest::newRow("an empty store in use") << "empty store" << "из которой читается документ";
        QTest::newRow("the journal of the store in use") << "store journal" << "из которой читается документ";
        QTest::newRow("another store") << "other store" << "это файл базы данных SQLite";
        QTest::newRow("a journal left by a crash") << "journal" << "это файл базы данных SQLite";
        QTest::newRow("a folder") << "folder" << "— это папка, а не файл";
        QTest::newRow("a missing folder") << "missing folder" << "нет такой папки";
        QTest::newRow("a file in place of a folder") << "file as folder" << "есть файл вместо папки";
        QTest::newRow("a read-only file") << "read-only" << "файл доступен только для чтения";
        QTest::newRow("no name") << "no name" << "не указано имя файла";
    }
    void refusedTargets()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // Each row gets a fresh folder, removed when the row ends.
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("Tarvo.mdb"));
        // The store is 16 + 4080 = 4096 bytes and other.mdb is 116; both begin with the SQLite
        // header.
        put(store, SqliteHeader + QByteArray(4080, '\0'));
        put(dir.filePath(QStringLiteral("other.mdb")), SqliteHeader + QByteArray(100, 'x'));
        put(dir.filePath(QStringLiteral("old.pdf")), "%PDF old");
        // The "no name" row matches no branch below, so the target stays empty.
        QString target;
        if (kind == QLatin1String("store")) {
            target = store;
        } else if (kind == QLatin1String("store spelt")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            // Names the store by another spelling; "sub" is created so that "sub/.." resolves.
            target = dir.filePath(QStringLiteral("sub/../././Tarvo.mdb"));
        } else if (kind == QLatin1String("store link")) {
            target = dir.filePath(QStringLiteral("link.pdf"));
            QVERIFY(QFile::link(store, target));
        } else if (kind == QLatin1String("empty store")) {
            // Truncated to zero bytes the store loses its header, yet it must still be refused
            // because it is the store in use.
            put(store, QByteArray());
            target = store;
        } else if (kind == QLatin1String("store journal")) {
            // 512 zero bytes with no header: only its name beside the store ties this journal to
            // it.
            put(store + QStringLiteral("-journal"), QByteArray(512, '\0'));
            target = store + QStringLiteral("-journal");
        } else if (kind == QLatin1String("other store")) {
            target = dir.filePath(QStringLiteral("other.mdb"));
        } else if (kind == QLatin1String("journal")) {
            target = dir.filePath(QStringLiteral("x.mdb-journal"));
            put(target, JournalHeader + QByteArray(504, '\0'));
        } else if (kind == QLatin1String("folder")) {
            target = dir.path();
        } else if (kind == QLatin1String("missing folder")) {
            target = dir.filePath(QStringLiteral("нет/out.pdf"));
        } else if (kind == QLatin1String("file as folder")) {
            // old.pdf is a regular file, so the path runs through a file where a folder should be.
            target = dir.filePath(QStringLiteral("old.pdf/out.pdf"));
        } else if (kind == QLatin1String("read-only")) {
            target = dir.filePath(QStringLiteral("old.pdf"));
            // The superuser may write anything; the file's own mode still says no.
            QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        // Taken after the setup, so only what write itself does can differ.
        const QStringList before = snapshot(dir.path());
        // write returns an empty string on success and the message otherwise; the third argument
        // lists the stores in use.
        const QString failure = write(target, "%PDF new", {store});
        QVERIFY2(failure.contains(reason), qPrintable(failure));
        // A refusal must leave no temporary file and touch no time of change.
        QCOMPARE(snapshot(dir.path()), before);
    }

    // A regular file is replaced whole; it keeps its permissions, a link to
    // it stays a link, and no temporary file is left beside it.
    void regularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("new") << "new";
        QTest::newRow("existing") << "existing";
        QTest::newRow("through a link") << "link";
    }
    void regularFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("отчёт.pdf"));
        QString target = file;
        if (kind != QLatin1String("new")) {
            // The old 10000 bytes are far longer than the 12 new ones, so a write that failed to
            // replace the file whole would leave a tail and fail the content check.
            put(file, QByteArray(10000, 'o'));
            // Mode 0604, checked again after the replacement.
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        }
        if (kind == QLatin1String("link")) {
            target = dir.filePath(QStringLiteral("link.pdf"));
            QVERIFY(QFile::link(file, target));
        }
        // The store named here does not exist; it only fills the argument.
        QCOMPARE(write(target, "%PDF-1.4 new", {dir.filePath(QStringLiteral("Tarvo.mdb"))}), QString());
        QCOMPARE(content(file), QByteArray("%PDF-1.4 new"));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        if (kind != QLatin1String("new"))
            QCOMPARE(st.st_mode & 0777, 0604u);
        if (kind == QLatin1String("link"))
            QVERIFY(QFileInfo(target).isSymLink());
        // Only the file and the link may remain: any temporary file left beside them would break
        // the comparison.
        QStringList expected{QStringLiteral("отчёт.pdf")};
        if (kind == QLatin1String("link"))
            expected << QStringLiteral("link.pdf");
        expected.sort();
        QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                         QDir::System);
        entries.sort();
        QCOMPARE(entries, expected);
    }

    // A named pipe and a device are written into and stay what they are.
    void pipeAndDevice()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("канал"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QByteArray received;
        // Opening a pipe for writing blocks until a reader opens it, and 100000 bytes exceed the
        // usual 65536-byte pipe buffer on Linux, so the reader must run in its own thread.
        std::thread reader([&] {
            QFile f(fifo);
            if (f.open(QIODevice::ReadOnly))
                received = f.readAll();
        });
        const QString failure = write(fifo, QByteArray(100000, 'p'));
        // Joined before any check: readAll ends only when the writer closes, so received is then
        // complete.
        reader.join();
        QCOMPARE(failure, QString());
        QCOMPARE(received, QByteArray(100000, 'p'));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
        // Only the pipe may be in the folder: nothing was put beside it or in its place.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("канал")});

        // The character device must stay a device rather than be replaced by a regular file.
        QCOMPARE(write(QStringLiteral("/dev/null"), "%PDF"), QString());
        QCOMPARE(::stat("/dev/null", &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
    }

    // A full disk: a small file system of its own (needs the right to mount
    // one). The old file stays whole and no piece of the new one is left.
    void fullDisk()
    {
        QTemporaryDir dir;
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        // Mounting needs the superuser; a 64 KiB tmpfs over the temporary folder cannot hold the
        // 204800 bytes written below.
        if (::mount("tarvo-test", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("No small file system can be mounted here (needs the superuser); the full disk is not tried.");
        // Declared after dir, this guard is destroyed first, so on any exit, a failed check
        // included, the mount is detached before QTemporaryDir removes the folder.
        struct Unmount
        {
            QByteArray at;
            ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
        } unmount{mountPoint};
        const QString old = dir.filePath(QStringLiteral("отчёт.pdf"));
        put(old, "%PDF old");
        // Taken on the mounted file system, after the old file is in place.
        const QStringList before = snapshot(dir.path());
        const QString failure = write(old, QByteArray(200 * 1024, 'n'));
        QVERIFY2(failure.contains(QStringLiteral("на диске нет места")), qPrintable(failure));
        QCOMPARE(snapshot(dir.path()), before);
    }

    // Every cause in Russian, never the system's English text.
    void reasonsAreRussian_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk") << ENOSPC << "на диске нет места";
        QTest::newRow("quota") << EDQUOT << "исчерпана квота";
        // For EACCES the message must name the folder of /tmp/x/out.pdf, not the file.
        QTest::newRow("no rights") << EACCES << "нет прав на запись в папку «/tmp/x»";
        QTest::newRow("read-only disk") << EROFS << "доступен только для чтения";
        QTest::newRow("input/output") << EIO << "ошибка чтения или записи на диске";
        QTest::newRow("reader gone") << EPIPE << "закрыла его раньше конца записи";
        // A number with no Russian text must still be reported with the number itself.
        QTest::newRow("unknown") << 4095 << "ошибка системы номер 4095";
    }
    void reasonsAreRussian()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        const QString text = tarvo::files::reasonOfError(error, QStringLiteral("/tmp/x/out.pdf"));
        QVERIFY2(text.contains(reason), qPrintable(text));
    }
};

TARVO_TEST_CORE_MAIN(TestOutputFile)
#include "tst_output_file.moc"
