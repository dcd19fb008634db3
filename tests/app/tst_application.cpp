// The application object as the user meets it: its name is the program's
// Russian caption.
#include "app/Application.h"
#include "ui/ProgramCaption.h"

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
};

int main(int argc, char *argv[])
{
    tarvo::TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
