#pragma once

#include <QString>

namespace tarvo {

// The message of the exception being handled (to call inside a catch
// block): a DataError's own, another exception's what(), or a plain
// sentence for anything else.
QString currentErrorMessage();

} // namespace tarvo
