#pragma once

#include <QtGlobal>

#include <stdexcept>
#include <string>

namespace tarvo::ui {

// A collaborator a window was meant to be handed by the shell and was not.
class MissingCollaborator : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The collaborator a window uses, handed in by the shell (the dialog a
// command opens, the report it prints). Missing, it is a programming error
// that fails loudly: an assertion in a debug build, a MissingCollaborator
// naming it in a release build (shown in the error box by the guard of the
// command). `what` names it as "window → collaborator".
template <class T>
T *required(T *collaborator, const char *what)
{
    Q_ASSERT_X(collaborator, what, "not handed in by the shell");
    if (!collaborator)
        throw MissingCollaborator(std::string("Внутренняя ошибка программы: не подключено ") + what + '.');
    return collaborator;
}

} // namespace tarvo::ui
