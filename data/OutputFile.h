#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Every file the program writes (a saved or printed document, the planning
// workbook) goes through here, so that no output ever destroys a store:
//
// - a store is never written over: neither the stores named by the caller
//   (the one the document is read from, matched as the same file on disk,
//   whatever path leads to it) nor any other SQLite database or journal,
//   recognised by its first bytes. Such a target is refused and left as it is;
// - a regular file appears complete or not at all: the bytes are written to a
//   new file in the same folder, synced, renamed over the target and the
//   folder synced; the target keeps its permissions;
// - a character device or a named pipe is written into, never replaced;
// - a folder, a disk (block device) or a socket is refused.
//
// Failures come back as the Russian reason that follows "Не удалось
// записать файл «…»: " (the caller names the file and the action), e.g.
// "на диске нет места. Освободите место и повторите." Empty: done.
namespace tarvo::files {

// Why `path` must not or cannot be written, without touching anything;
// empty when writing may be tried. `stores` are the stores in use.
QString refusal(const QString &path, const QStringList &stores = {});

// Writes `bytes` to `path` as described above; returns the reason of a
// failure, empty on success. Nothing is changed when it fails.
QString write(const QString &path, const QByteArray &bytes, const QStringList &stores = {});

// The reason, in Russian, of a failed system call on `path` with `error`
// (an errno value).
QString reasonOfError(int error, const QString &path);

// Flushes a file's data, or a folder's entries, to the disk. Each returns
// the reason of a failure, empty on success.
QString syncFile(const QString &path);
QString syncFolder(const QString &folder);

} // namespace tarvo::files
