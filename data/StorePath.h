#pragma once

#include <QString>

namespace tarvo {

// Why `path` cannot be opened as a store, before SQLite is asked: no such
// file ("Файл базы данных «…» не найден."), or something that is not a file
// at all: a folder, a device such as /dev/null, a named pipe ("«…» не
// является файлом базы данных: это папка."). Empty when it is a file.
QString storeFileProblem(const QString &path);

} // namespace tarvo
