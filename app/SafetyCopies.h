#pragma once

#include <QString>

class QWidget;

namespace tarvo {

class Connection;

// Safety copies of the store from the program: the two commands of
// "&Справочники" and the copy made when the program closes, of the store the
// program works on (its connection's location); copies go to the folder
// "copies" beside it unless the user chooses another place.
namespace safety {

// "&Резервная копия...": asks where to put the copy (Qt's save dialog
// `sdBackup`, a name carrying the date and time in "copies"), makes it while
// the program keeps running, checks it and says where it is. An error is
// thrown for the caller's error box.
void backupFromMenu(QWidget *parent, const QString &store);

// "&Восстановить из копии...": asks for the copy (Qt's open dialog
// `sdRestore`), checks it (a damaged or foreign file is refused before
// anything else), asks whether to replace the store, closes `connection`
// and replaces the store, keeping it as "Tarvo.mdb.bak"; the windows read
// the restored data when they next open. An error is thrown for the
// caller's error box; the store is then as it was.
void restoreFromMenu(QWidget *parent, Connection *connection);

// The automatic copy when the program closes (store::automaticCopy): a copy
// that cannot be made is reported in a warning box and never stops the
// closing; nothing is done while there is no store. Throws nothing.
void copyOnClose(QWidget *parent, const QString &store);

} // namespace safety
} // namespace tarvo
