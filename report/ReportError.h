#pragma once

#include "data/UserError.h"

namespace tarvo::report {

// An error of the report layer: a layout naming a field or source that is
// not there, a file that cannot be written. The message is the user's text.
class ReportError : public UserError
{
public:
    using UserError::UserError;
};

} // namespace tarvo::report
