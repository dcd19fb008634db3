#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace tarvo::test {

// What a run of the batch printer ended with; exit code -1 when it did not
// end by itself within a minute.
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs tarvo-print with `arguments` in `folder`, in a plain C.UTF-8 session
// without a display platform set (the tool chooses its own).
inline ToolRun runPrintTool(const QStringList &arguments, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVO_PRINT_TOOL), arguments);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace tarvo::test
