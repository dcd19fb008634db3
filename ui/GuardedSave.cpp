/*
 * Saves or deletes a record only while it still matches `base`: each attempt compares and writes
 * in one transaction. On a conflict the user learns the record is gone, or chooses to overwrite or
 * take the stored values; `base` then moves to the stored fields, so the next attempt compares
 * with what is stored now.
 */
#include "ui/GuardedSave.h"

#include "data/WriteTransaction.h"
#include "ui/Form.h"
#include "ui/Guard.h"
#include "ui/MessageBoxes.h"

#include <QDialog>

#include <optional>

namespace tarvo::ui {

namespace {

// One write: compare, then write, in one transaction.
void writeUnchanged(Connection *connection, const record::Record &base, const QString &what,
                    const std::function<void()> &write)
{
    WriteTransaction transaction(connection);
    record::checkUnchanged(connection, base, what);
    write();
    // Reached only when both the comparison and the write returned; an exception leaves the
    // transaction uncommitted.
    transaction.commit();
}

} // namespace

SaveResult changeUntilStored(QWidget *parent, Form *dialog, Connection *connection, record::Record base,
                             const QString &what, const TakeStored &takeStored, const std::function<void()> &store)
{
    bool gone = false;
    while (dialog->showModal() == QDialog::Accepted) {
        // A write over the stored values follows its answer at once; taking
        // them shows the dialog again.
        bool again = true;
        while (again) {
            again = false;
            std::optional<record::Conflict> conflict;
            // The conflict is caught inside the handler so guard does not show it; any other error
            // is shown by guard, which then returns false.
            const bool stored = guard([&] {
                try {
                    writeUnchanged(connection, base, what, store);
                } catch (const record::Conflict &c) {
                    conflict = c;
                }
            });
            if (stored && !conflict)
                return SaveResult::Stored;
            if (!conflict)
                break;   // refused: shown; the dialog comes back
            if (conflict->deleted()) {
                // Told; the dialog comes back with the input, which no save
                // can store any more.
                showError(parent, conflict->message());
                gone = true;
                break;
            }
            if (!conflict->stored().isEmpty())
                base.fields = conflict->stored();
            // Yes writes again at once over the new base; no hands the stored and changed values
            // to takeStored, and the dialog is shown again.
            if (askOverwrite(parent, conflict->message()))
                again = true;
            else
                takeStored(conflict->stored(), conflict->changed());
        }
    }
    return gone ? SaveResult::Gone : SaveResult::Cancelled;
}

SaveResult removeUnchanged(QWidget *parent, Connection *connection, record::Record base, const QString &what,
                           const std::function<void()> &remove)
{
    for (;;) {
        try {
            writeUnchanged(connection, base, what, remove);
            return SaveResult::Stored;
        } catch (const record::Conflict &c) {
            if (c.deleted()) {
                showError(parent, c.message());
                return SaveResult::Gone;
            }
            // Errors other than a conflict leave this function; yes retries the delete against the
            // stored fields.
            if (!askYesNo(parent, c.message() + QStringLiteral("\n\nВсё равно удалить?")))
                return SaveResult::Cancelled;
            if (!c.stored().isEmpty())
                base.fields = c.stored();
        }
    }
}

} // namespace tarvo::ui
