#pragma once

#include <QString>

namespace tarvo {

// The message of the exception being handled (to call inside a catch
// block): a UserError's own (the store's, the reports', ...), another exception's what(), or a plain
// sentence for anything else.
QString currentErrorMessage();

} // namespace tarvo
