#pragma once

class QCoreApplication;

namespace tarvo::ui {

// Loads Qt's own Russian texts (Qt's "qtbase_ru" catalogue from Qt's
// translations folder) into the application: the file and print dialogs,
// the standard buttons, the context menus of the text fields. The program
// speaks Russian whatever the user's locale, so the catalogue is Russian
// always. The program's own texts are not translated. False when the
// catalogue is not installed; Qt then speaks English.
bool installQtTranslations(QCoreApplication *application);

} // namespace tarvo::ui
