// The application object as the user meets it: its name is the program's
// Russian caption, and the toolkit's own texts are Russian too.
#include "app/Application.h"
#include "ui/ProgramCaption.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

class TestApplication : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void displayNameIsTheRussianCaption()
    {
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("АРМ для расчета Налога с продаж"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QString::fromUtf8(tarvo::ui::ProgramCaption));
    }

    // The standard buttons of Qt's own dialogs (file, print) take their
    // texts from Qt's translations, which the program loads whatever the
    // user's language (the test runs under C.UTF-8).
    void toolkitTextsAreRussian()
    {
        QDialogButtonBox box(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    }
};

int main(int argc, char *argv[])
{
    tarvo::TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
