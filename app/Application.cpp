#include "app/Application.h"

#include "ui/Guard.h"
#include "ui/ProgramCaption.h"
#include "ui/QtTranslations.h"

#include <QFont>
#include <QLocale>

#include <clocale>

namespace tarvo {

TApplication::TApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The application object took the user's locale for the C library too;
    // numbers in files are written with a full stop whatever the locale
    // (display goes through QLocale, which still follows the user's).
    std::setlocale(LC_NUMERIC, "C");
    // What the user sees of the application's name (task bar, message boxes
    // that fall back on it) is the program's Russian caption. It is the
    // application's name, not a display name set apart: a display name of
    // its own is appended by the window system to every window's caption
    // ("Заказы — АРМ ..."), and the captions must read exactly as designed.
    setApplicationName(QString::fromUtf8(ui::ProgramCaption));
    setQuitOnLastWindowClosed(false);
    // Every text of the program is Russian; where the user has no language of
    // their own set (the bare C locale), numbers, dates and money follow the
    // Russian conventions too.
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Qt's own dialogs (saving and printing a document) speak Russian too.
    ui::installQtTranslations(this);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ui::showCurrentException();
    }
    return false;
}

void TApplication::applyProgramFont()
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setPointSize(8);
    QApplication::setFont(font);
}

} // namespace tarvo
