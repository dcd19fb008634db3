/*
 * Three entry points for safety copies of the store file. The two menu commands ask for a file
 * through Qt's own file dialog, leave copying, checking and replacing to the store module's backup
 * and restore, and turn the report they return into a message, or into a warning that lists the
 * check's findings. copyOnClose makes the automatic copy and folds a failed check or any exception
 * into a single warning. Every path shown to the user is converted to native separators first.
 */
#include "app/SafetyCopies.h"

#include "data/Connection.h"
#include "data/ErrorMessage.h"
#include "data/StoreFileText.h"
#include "store/StoreBackup.h"
#include "store/StoreReplacement.h"
#include "ui/MessageBoxes.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace tarvo::safety {

namespace {

// Held as UTF-8 bytes and converted with fromUtf8 where the dialogs' filters are built.
const char StoreFilter[] = "Хранилище (*.mdb)";

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The findings are set apart from the sentence before them by a blank line, one finding to a line;
// an empty list yields just the two line breaks.
QString findingsText(const QStringList &findings)
{
    return QStringLiteral("\n\n") + findings.join(QLatin1Char('\n'));
}

} // namespace

void backupFromMenu(QWidget *parent, const QString &store)
{
    // Nothing to copy: said before a place is asked for.
    storefile::checkFile(store);
    const QString folder = store::copiesFolder(store);
    // The copies folder is made so that the dialog opens in it even at the very first copy;
    // whether mkpath succeeds is not checked here.
    QDir().mkpath(folder);
    QFileDialog dialog(parent, QStringLiteral("Резервная копия"), folder,
                       QString::fromUtf8(StoreFilter) + QStringLiteral(";;Все файлы (*)"));
    dialog.setObjectName(QStringLiteral("sdBackup"));
    // The non-native dialog keeps the object name set above and behaves the same on every desktop.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("mdb"));
    // The suggested name, built from the store and the current date and time, is preselected; the
    // user may change it.
    dialog.selectFile(store::copyFileName(store, QDateTime::currentDateTime()));
    // Cancelling, or accepting with nothing chosen, leaves everything untouched and shows nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The dialog has asked before an existing file is replaced.
    const store::CopyReport report = store::backup(store, dialog.selectedFiles().constFirst(), true);
    // A copy is written in both cases; the warning branch still names where it went, followed by
    // what the check found.
    if (report.isSound())
        ui::showMessage(parent, QStringLiteral("Резервная копия сохранена и проверена: «%1».").arg(native(report.copy)));
    else
        ui::showWarning(parent, QStringLiteral("Резервная копия сохранена в «%1», но проверка нашла в хранилище:")
                                        .arg(native(report.copy))
                                    + findingsText(report.findings));
}

void restoreFromMenu(QWidget *parent, Connection *connection)
{
    const QString store = connection->location();
    const QString folder = store::copiesFolder(store);
    // Restoring creates no folder, so when "copies" does not exist yet the dialog starts in the
    // store's own folder.
    QFileDialog dialog(parent, QStringLiteral("Восстановить из копии"),
                       QFileInfo(folder).isDir() ? folder : QFileInfo(store).absolutePath(),
                       QString::fromUtf8(StoreFilter) + QStringLiteral(";;Все файлы (*)"));
    dialog.setObjectName(QStringLiteral("sdRestore"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString copy = dialog.selectedFiles().constFirst();
    // The lambda is the confirmation store::restore calls; returning false stops the restore
    // before anything is replaced.
    const store::RestoreReport report = store::restore(copy, store, [&] {
        // Asked once the copy has passed its check.
        const QString question =
            QFileInfo::exists(store)
                ? QStringLiteral("Заменить данные программы данными копии «%1»? Нынешнее хранилище будет сохранено "
                                 "как «%2».").arg(native(copy), native(store::freeBackupName(store)))
                : QStringLiteral("Восстановить данные программы из копии «%1»?").arg(native(copy));
        if (!ui::askYesNo(parent, question))
            return false;
        // The program's own connection lets go of the store, so that it can
        // be replaced; the windows open it anew when they next read.
        if (connection)
            connection->close();
        return true;
    });
    // No restore took place, for instance when the user answered no, so no message is shown.
    if (!report.done)
        return;
    QString text = QStringLiteral("Данные восстановлены из копии «%1».").arg(native(copy));
    // The sentence about the former store is added only when the report names the file it was kept
    // under.
    if (!report.kept.isEmpty())
        text += QStringLiteral(" Прежнее хранилище сохранено как «%1».").arg(native(report.kept));
    if (report.findings.isEmpty())
        ui::showMessage(parent, text);
    else
        ui::showWarning(parent, text + QStringLiteral(" Проверка нашла в данных копии:") + findingsText(report.findings));
}

void copyOnClose(QWidget *parent, const QString &store)
{
    // With no store file there is nothing to copy, so nothing is shown either.
    if (!QFileInfo(store).isFile())
        return;
    QString problem;
    // Everything that can fail is inside the try; catch (...) turns any exception into text, so
    // the function never throws and closing goes on.
    try {
        const store::CopyReport report = store::automaticCopy(store, QDateTime::currentDateTime());
        if (!report.isSound())
            problem = QStringLiteral("Копия хранилища при закрытии сохранена в «%1», но проверка нашла в хранилище:")
                          .arg(native(report.copy))
                    + findingsText(report.findings);
    } catch (...) {
        problem = QStringLiteral("Не удалось сделать копию хранилища при закрытии программы: %1")
                      .arg(currentErrorMessage());
    }
    // At most one warning appears: either the failed check or the exception.
    if (!problem.isEmpty())
        ui::showWarning(parent, problem);
}

} // namespace tarvo::safety
