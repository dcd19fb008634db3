#pragma once

namespace tarvo::ui {

// The program's Russian caption: the main window's title, the application's
// display name and the title of the plain message box.
inline constexpr const char *ProgramCaption = "АРМ для расчета Налога с продаж";

} // namespace tarvo::ui
