#pragma once

#include "data/RecordCheck.h"

#include <functional>

class QWidget;

namespace tarvo {

class Connection;

namespace ui {

class Form;

// How a change or delete of a record ends.
enum class SaveResult {
    Stored,     // written
    Cancelled,  // the user cancelled; nothing written
    Gone,       // another program deleted the record: said so, nothing written
};

// Shows `dialog` until its values are stored or the user cancels, with no
// lost update: each save runs in one write transaction that first compares
// the record `base` (the values the dialog started from) with what the
// store holds, then runs `store`. A record another program changed
// meanwhile is not written: the user is told what changed and asked whether
// to write over it (the save is made at once, over the stored values) or
// to take the stored values (`takeStored` puts the changed fields' stored
// values into the dialog, which comes back with the rest of the user's
// input). A record deleted meanwhile is told, nothing is written and the
// dialog comes back holding the input until the user cancels (Gone). Any
// other refusal goes to the error box and the dialog comes back holding what
// was typed. `what` names the record ("Дистрибьютор").
using TakeStored = std::function<void(const QList<record::Field> &stored, const QList<int> &changed)>;
SaveResult changeUntilStored(QWidget *parent, Form *dialog, Connection *connection, record::Record base,
                             const QString &what, const TakeStored &takeStored, const std::function<void()> &store);

// Runs `remove` in one write transaction after comparing `base` with the
// store: a record changed meanwhile is deleted only after the user, told
// what changed, confirms again; one deleted meanwhile is told. Errors of
// the store go on to the caller.
SaveResult removeUnchanged(QWidget *parent, Connection *connection, record::Record base, const QString &what,
                           const std::function<void()> &remove);

} // namespace ui

} // namespace tarvo
