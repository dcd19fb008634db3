#pragma once

#include <QString>

class QWidget;

// The program's modal message boxes, every one with a Russian title. Each is
// a QMessageBox run with exec(), named by its objectName ("askYesNo",
// "askOkCancel", "askOverwrite", "showMessage", "showWarning", "showError") so that it can be
// found as QApplication::activeModalWidget() while it is open.
namespace tarvo::ui {

// A warning with the buttons "Да" and "Нет" ("Нет" is the default and the
// answer of Escape and the close box). True only for "Да".
bool askYesNo(QWidget *parent, const QString &text);
// A question with the buttons "OK" and "Отмена" ("Отмена" is the default).
// True only for "OK".
bool askOkCancel(QWidget *parent, const QString &text);
// A save refused for another program's change (`text` says what changed):
// "Записать ваши изменения поверх?" with the buttons "Записать поверх" and
// "Взять сохранённые" (the default, also the answer of Escape and the close
// box). True only for "Записать поверх".
bool askOverwrite(QWidget *parent, const QString &text);
// A plain message with "OK", captioned with the program's caption.
void showMessage(QWidget *parent, const QString &text);
// A warning with "OK".
void showWarning(QWidget *parent, const QString &text);
// The standard error box: critical icon, "OK", caption "Ошибка".
void showError(QWidget *parent, const QString &text);

} // namespace tarvo::ui
