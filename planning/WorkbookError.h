#pragma once

#include "data/UserError.h"

namespace tarvo::planning {

// An error of the planning workbook's files: a book that cannot be saved
// ("Не удалось сохранить книгу в файл «…»: …").
class WorkbookError : public UserError
{
public:
    using UserError::UserError;
};

} // namespace tarvo::planning
