/*
 * Takes a non-blocking flock on a descriptor of its own: tryLock first drops any lock held and
 * keeps the descriptor only when the lock is granted; unlock, also run by the destructor, releases
 * and closes it.
 */
#include "data/FileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tarvo {

FileLock::~FileLock()
{
    unlock();
}

FileLock::Result FileLock::tryLock(const QString &path, Mode mode)
{
    unlock();
    m_error.clear();
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Failed;
    }
    int rc;
    // Retried only when a signal interrupts the call.
    do {
        rc = ::flock(fd, (mode == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved before close(), which may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Busy;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return Failed;
    }
    m_fd = fd;
    return Locked;
}

void FileLock::unlock()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
}

} // namespace tarvo
