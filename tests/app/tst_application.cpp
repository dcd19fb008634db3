// The application object as the user meets it: its name is the program's
// Russian caption, and Qt's own dialogs speak Russian.
#include "tests/common/TestMain.h"
#include "app/Application.h"
#include "report/Document.h"
#include "report/ui/PreviewDialog.h"
#include "tests/common/Modal.h"
#include "ui/ProgramCaption.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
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

    // The preview's save dialog is Qt's: its labels and buttons are Qt's
    // own texts, in Russian, under the program's Russian title.
    void saveDialogSpeaksRussian()
    {
        tarvo::report::PreparedDocument document;
        document.name = QStringLiteral("Чек");
        tarvo::report::PreviewDialog preview(document);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QAction *save = preview.findChild<QAction *>(QStringLiteral("acSave"));
        QVERIFY(save);

        bool seen = false;
        QString title;
        QStringList labels;
        QStringList buttons;
        tarvo::test::whenModal(
            [&](QWidget *w) {
                if (auto *files = qobject_cast<QFileDialog *>(w)) {
                    seen = true;
                    title = files->windowTitle();
                    for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
                        const auto *label = files->findChild<QLabel *>(QString::fromLatin1(name));
                        labels << (label ? label->text() : QStringLiteral("(нет)"));
                    }
                    if (const auto *box = files->findChild<QDialogButtonBox *>())
                        for (const QAbstractButton *b : box->buttons())
                            buttons << b->text();
                    buttons.sort();
                }
                w->close();
            },
            &preview);
        save->trigger();
        QVERIFY(seen);
        QCOMPARE(title, QStringLiteral("Сохранить отчет"));
        QCOMPARE(labels, (QStringList{QStringLiteral("Перейти к:"), QStringLiteral("&Имя файла:"),
                                      QStringLiteral("Типы файлов:")}));
        QCOMPARE(buttons, (QStringList{QStringLiteral("&Сохранить"), QStringLiteral("Отмена")}));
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

TARVO_TEST_CUSTOM_MAIN
{
    tarvo::TApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
