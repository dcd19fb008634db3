/*
 * Decides whether a path may be written and writes it without putting anything over a store in use
 * or any SQLite file. refusal inspects the target through stat: it matches the stores and their
 * side files by device and inode, reads the first bytes of a regular file, and checks its type and
 * write permission. write calls refusal, then writes a device or pipe in place, or fills a hidden
 * file in the target's folder, syncs it, checks again and renames it over the target, syncing the
 * folder last. reasonOfError turns each errno into a Russian sentence; an empty string means
 * success.
 */
#include "data/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo::files {

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// The first bytes of every SQLite database, of a rollback journal with its
// header written, and of a write-ahead log (both byte orders of its magic).
bool isStoreContent(const QByteArray &head)
{
    static const QByteArray database("SQLite format 3\0", 16);
    static const QByteArray journal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    static const QByteArray wal1("\x37\x7f\x06\x82", 4);
    static const QByteArray wal2("\x37\x7f\x06\x83", 4);
    return head.startsWith(database) || head.startsWith(journal) || head.startsWith(wal1)
        || head.startsWith(wal2);
}

// The first 16 bytes of a regular file; empty when it cannot be read.
QByteArray headOf(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[16];
    ssize_t n = 0;
    // A file shorter than 16 bytes gives fewer bytes: a 4-byte file can still match a write-ahead
    // log signature but never the 16-byte database header.
    do {
        n = ::read(fd, buffer, sizeof buffer);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    // A failed read or an empty file gives an empty head, which matches no signature.
    return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    // Device and inode identify the file itself, so a store reached through a link or another
    // spelling of its path still matches.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the file `st` is one of the stores in use or a journal of one.
bool isStoreInUse(const struct stat &st, const QStringList &stores)
{
    for (const QString &store : stores) {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
            struct stat other{};
            // A side file that does not exist makes stat fail and is skipped.
            if (::stat(encoded(store + QLatin1String(suffix)).constData(), &other) == 0 && sameFile(st, other))
                return true;
        }
    }
    return false;
}

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

QString writeAll(int fd, const QByteArray &bytes, const QString &path)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    // write may take fewer bytes than asked: with 10 000 bytes and a first write of 4 096, left
    // becomes 5 904 and the next write starts at byte 4 096. An interrupted call is retried; any
    // other error stops with bytes already written.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return reasonOfError(errno, path);
        }
        data += n;
        left -= n;
    }
    return {};
}

// Writes into a device or a named pipe as it is: no new file, no rename.
QString writeInto(const QString &path, const QByteArray &bytes)
{
    // Without O_CREAT or O_TRUNC the path must already exist and is written as it stands.
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return reasonOfError(errno, path);
    QString failure = writeAll(fd, bytes, path);
    // A close error counts only when the writes succeeded, so the caller sees the first failure.
    if (::close(fd) != 0 && failure.isEmpty())
        failure = reasonOfError(errno, path);
    return failure;
}

// Writes a new file beside `path`, syncs it and renames it over `path`.
QString replace(const QString &path, const QByteArray &bytes, const QStringList &stores, mode_t mode)
{
    const QString folder = folderOf(path);
    // The hidden name lies in the target's own folder, so the final rename stays within one file
    // system; mkstemp fills in XXXXXX and creates the file exclusively.
    QByteArray pattern = encoded(folder + QLatin1Char('/') + QLatin1Char('.') + QFileInfo(path).fileName()
                                 + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return reasonOfError(errno, path);
    const QString temp = QFile::decodeName(pattern);
    QString failure = writeAll(fd, bytes, path);
    // mkstemp creates the file for its owner only; fchmod gives it the mode chosen by write.
    if (failure.isEmpty() && ::fchmod(fd, mode) != 0)
        failure = reasonOfError(errno, path);
    // The data reaches the disk before the rename, so the target's name never leads to a file
    // whose contents are not yet stored.
    if (failure.isEmpty() && ::fsync(fd) != 0)
        failure = reasonOfError(errno, path);
    if (::close(fd) != 0 && failure.isEmpty())
        failure = reasonOfError(errno, path);
    // The target is looked at again just before it is replaced: a store put
    // there meanwhile is not written over either.
    if (failure.isEmpty())
        failure = refusal(path, stores);
    if (failure.isEmpty() && ::rename(pattern.constData(), encoded(path).constData()) != 0)
        failure = reasonOfError(errno, path);
    // On any failure the temporary file is removed and the target keeps its old contents.
    if (!failure.isEmpty()) {
        ::unlink(pattern.constData());
        return failure;
    }
    // Syncing the folder makes the rename durable; its failure is returned although the new file
    // is already in place.
    return syncFolder(folder);
}

} // namespace

QString reasonOfError(int error, const QString &path)
{
    // Most reasons name the folder, which the user can change; a folder, device or pipe is named
    // by its full path.
    const QString folder = native(folderOf(path));
    switch (error) {
    case ENOSPC:
        return QStringLiteral("на диске нет места. Освободите место на диске и повторите.");
    case EDQUOT:
        return QStringLiteral("исчерпана квота на диске. Освободите место и повторите.");
    case ENOENT:
        return QStringLiteral("нет такой папки «%1». Выберите существующую папку.").arg(folder);
    case ENOTDIR:
        return QStringLiteral("в пути «%1» есть файл вместо папки. Выберите существующую папку.").arg(folder);
    case EISDIR:
        return QStringLiteral("«%1» — это папка, а не файл. Укажите имя файла.").arg(native(path));
    case EACCES:
    case EPERM:
        return QStringLiteral("нет прав на запись в папку «%1» или в этот файл. Выберите другую папку "
                              "или попросите права на запись.").arg(folder);
    case EROFS:
        return QStringLiteral("диск с папкой «%1» доступен только для чтения.").arg(folder);
    case EIO:
        return QStringLiteral("ошибка чтения или записи на диске. Проверьте диск и повторите.");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла или путь к нему.");
    case ETXTBSY:
    case EBUSY:
        return QStringLiteral("файл занят другой программой. Закройте её и повторите.");
    case EFBIG:
        return QStringLiteral("файл слишком велик для этого диска.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов. Закройте другие программы и повторите.");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("устройство «%1» недоступно.").arg(native(path));
    case EPIPE:
        return QStringLiteral("программа, читавшая канал «%1», закрыла его раньше конца записи.")
            .arg(native(path));
    default:
        return QStringLiteral("ошибка системы номер %1.").arg(error);
    }
}

QString refusal(const QString &path, const QStringList &stores)
{
    if (path.isEmpty())
        return QStringLiteral("не указано имя файла.");
    struct stat st{};
    // stat follows symbolic links, so each check below concerns the file a link leads to.
    if (::stat(encoded(path).constData(), &st) != 0) {
        if (errno != ENOENT)
            return reasonOfError(errno, path);
        // A new file: only its folder must be there.
        struct stat folder{};
        // E.g. for a missing "/home/u/out.csv", "/home/u" must exist and be a folder.
        if (::stat(encoded(folderOf(path)).constData(), &folder) != 0)
            return reasonOfError(errno, path);
        if (!S_ISDIR(folder.st_mode))
            return reasonOfError(ENOTDIR, path);
        return {};
    }
    if (isStoreInUse(st, stores))
        return QStringLiteral("это файл базы данных, из которой читается документ. Файл не изменён; "
                              "укажите другое имя файла.");
    if (S_ISDIR(st.st_mode))
        return reasonOfError(EISDIR, path);
    if (S_ISREG(st.st_mode)) {
        if (isStoreContent(headOf(encoded(path))))
            return QStringLiteral("это файл базы данных SQLite, запись уничтожила бы его данные. Файл не "
                                  "изменён; укажите другое имя файла.");
        // The file's own mode counts for the superuser too.
        if ((st.st_mode & 0222) == 0 || ::access(encoded(path).constData(), W_OK) != 0)
            return QStringLiteral("файл доступен только для чтения. Файл не изменён; укажите другое имя "
                                  "файла или снимите с него запрет записи.");
        return {};
    }
    // A character device or named pipe passes; write then writes into it without replacing it.
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))
        return {};
    if (S_ISBLK(st.st_mode))
        return QStringLiteral("«%1» — это диск, запись уничтожила бы его данные. Укажите имя файла.")
            .arg(native(path));
    // Since stat follows links, the only type left here is a socket.
    return QStringLiteral("«%1» — не файл, а системный объект (сокет). Укажите имя файла.").arg(native(path));
}

QString write(const QString &path, const QByteArray &bytes, const QStringList &stores)
{
    QString failure = refusal(path, stores);
    if (!failure.isEmpty())
        return failure;
    struct stat st{};
    // refusal passed, so a non-regular file here is a device or a pipe.
    if (::stat(encoded(path).constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return writeInto(path, bytes);
        // A symbolic link stays and the file it leads to is replaced.
        const QString target = QFileInfo(path).canonicalFilePath();
        // canonicalFilePath is empty when the path no longer resolves; the path itself is used
        // then. The mask keeps permission, setuid, setgid and sticky bits.
        return replace(target.isEmpty() ? path : target, bytes, stores, st.st_mode & 07777);
    }
    // umask can be read only by setting it, so it is restored at once; with umask 022 the new file
    // gets 0666 & ~022 = 0644, as open would give it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return replace(path, bytes, stores, 0666 & ~mask);
}

QString syncFile(const QString &path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return reasonOfError(errno, path);
    QString failure;
    if (::fsync(fd) != 0)
        failure = reasonOfError(errno, path);
    ::close(fd);
    return failure;
}

QString syncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Appending "/." makes reasonOfError's folderOf name this folder rather than its parent.
    if (fd < 0)
        return reasonOfError(errno, folder + QStringLiteral("/."));
    QString failure;
    // Some file systems cannot sync a folder and say so; their entries are
    // as durable as they get.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        failure = reasonOfError(errno, folder + QStringLiteral("/."));
    ::close(fd);
    return failure;
}

} // namespace tarvo::files
