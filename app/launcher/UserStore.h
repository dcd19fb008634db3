#pragma once

#include <QProcessEnvironment>
#include <QString>

// The store of a program started from the desktop menu. Such a start has no
// folder of the user's choosing, so the store lives in the user's own data
// folder, "tarvo" under the XDG data home (~/.local/share/tarvo/), and the
// program is started there. Started from a terminal, the program reads the
// Tarvo.mdb of the folder it is started in; nothing here is used then.
namespace tarvo::launcher {

// The user's store folder: "tarvo" under $XDG_DATA_HOME when that is an
// absolute path, otherwise under $HOME/.local/share. Empty when neither
// gives an absolute folder.
QString userFolder(const QProcessEnvironment &environment);

// Makes `folder` (and its parents) and writes an empty store Tarvo.mdb into
// it when it holds none: the program then starts as on any empty store and
// the setup window takes the requisites. A store already there is left
// exactly as it is. Returns the error in Russian, empty on success.
QString prepareUserFolder(const QString &folder);

// The program to start: "tarvo" beside the launcher when it is there (a
// build folder), otherwise "tarvo" in `programFolder`, a path relative to
// the launcher's folder (the installed layout: ../../bin from libexec/tarvo).
QString programPath(const QString &launcherFolder, const QString &programFolder);

} // namespace tarvo::launcher
