// Safety copies from the program: the two commands at the end of
// "&Справочники" with their file dialogs answered as the user answers them,
// a restore the program's windows read at once, a damaged copy refused
// before any question, and the copy made on closing.
#include "tests/common/TestMain.h"
#include "tests/common/Modal.h"
#include "tests/common/WindowWorld.h"

#include "app/MainUnit.h"
#include "app/SafetyCopies.h"
#include "data/Connection.h"
#include "store/Store.h"
#include "store/StoreBackup.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// What a file dialog showed.
struct FileDialog
{
    QString title;
    QString folder;
    QString fileName;
};

// Records the file dialog and accepts it with `path` (empty: as it stands).
std::function<void(QWidget *)> answerFiles(FileDialog *seen, const QString &path = {})
{
    return [seen, path](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!edit) {
            closeModal(w);
            return;
        }
        seen->title = dialog->windowTitle();
        seen->folder = dialog->directory().absolutePath();
        seen->fileName = edit->text();
        if (!path.isEmpty())
            edit->setText(path);
        static_cast<QDialog *>(dialog)->accept();
    };
}

// The distributors' names as the program's own connection reads them.
QStringList programReads()
{
    QStringList names;
    QSqlQuery q(Connection::defaultConnection()->database());
    if (!q.exec(QStringLiteral("SELECT FIO FROM DISTRIBUTOR ORDER BY ID_DISTRIBUTOR")))
        return {QStringLiteral("<ошибка>")};
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
}

} // namespace

class TestSafetyCopies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_world = std::make_unique<WindowWorld>();
        QVERIFY2(m_world->ready(), qPrintable(m_world->store.error()));
        m_main = std::make_unique<TfmMainMenu>();
        // The main window reaches the store through the data module's
        // connection, as the shell hands it in.
        TfmMainMenu::Windows windows;
        windows.connection = m_world->dm->ADO();
        m_main->setWindows(windows);
        m_world->store.addDistributor(QStringLiteral("До копии"));
    }
    void cleanup()
    {
        m_main.reset();
        m_world.reset();
    }

    // After a separator below "&Конфигурация", each with a letter of its own.
    void commandsEndTheDirectoriesMenu()
    {
        auto *menu = m_main->findChild<QMenu *>(QStringLiteral("N1"));
        QVERIFY(menu);
        QStringList items;
        QSet<QChar> letters;
        for (QAction *a : menu->actions()) {
            items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char(' ') + a->text());
            const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
            if (amp >= 0)
                letters << a->text().at(amp + 1).toLower();
        }
        QCOMPARE(items, (QStringList{"N2 &Дистрибьютеры", "N5 &Товары", "N7 &Конфигурация", "-",
                                     "N15 &Резервная копия...", "N16 &Восстановить из копии..."}));
        QCOMPARE(letters.size(), 5);
    }

    // A copy while the program holds its store open, offered in "copies"
    // under a name with the date and time, checked and told.
    void backupFromTheMenu()
    {
        QCOMPARE(programReads(), QStringList{QStringLiteral("До копии")});
        FileDialog dialog;
        SeenBox box;
        const ModalRun run = runWithModals(nullptr, {{QStringLiteral("sdBackup"), answerFiles(&dialog)},
                                                     {QStringLiteral("showMessage"), recordBox(&box)}},
                                           [&] { m_main->findChild<QAction *>(QStringLiteral("N15"))->trigger(); });
        QVERIFY2(run.finished && run.unexpected.isEmpty(), qPrintable(run.unexpected.join('\n')));
        const QString copies = QDir(m_world->store.folder()).filePath(QStringLiteral("copies"));
        QCOMPARE(dialog.title, QStringLiteral("Резервная копия"));
        QCOMPARE(dialog.folder, copies);
        QVERIFY2(QRegularExpression(QStringLiteral("^Tarvo-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.mdb$")).match(dialog.fileName).hasMatch(),
                 qPrintable(dialog.fileName));
        const QString copy = QDir(copies).filePath(dialog.fileName);
        QCOMPARE(box.text, QStringLiteral("Резервная копия сохранена и проверена: «%1».").arg(copy));
        QVERIFY(store::check(copy).isSound());
        QCOMPARE(entries(copies), QStringList{dialog.fileName});
    }

    // No store in the working folder: said at once, no place asked for.
    void backupWithoutAStoreAsksNothing()
    {
        QTemporaryDir empty;
        const QString saved = QDir::currentPath();
        QDir::setCurrent(empty.path());
        SeenBox box;
        const ModalRun run = runWithModals(nullptr, {{QStringLiteral("showError"), recordBox(&box)}},
                                           [&] { m_main->findChild<QAction *>(QStringLiteral("N15"))->trigger(); });
        QDir::setCurrent(saved);
        QVERIFY2(run.finished && run.unexpected.isEmpty(), qPrintable(run.unexpected.join('\n')));
        QVERIFY2(box.text.contains(QStringLiteral("не найден")), qPrintable(box.text));
        QCOMPARE(entries(empty.path()), QStringList());
    }

    // The copy is checked, the user asked, the store replaced and kept as
    // Tarvo.mdb.bak; the program's connection reads the restored rows.
    void restoreFromTheMenu()
    {
        const QString copy = m_world->store.folder() + QStringLiteral("/копия.mdb");
        store::backup(m_world->store.path(), copy);
        m_world->store.addDistributor(QStringLiteral("После копии"));
        QCOMPARE(programReads(), (QStringList{"До копии", "После копии"}));

        FileDialog dialog;
        SeenBox question;
        SeenBox box;
        const ModalRun run = runWithModals(
            nullptr,
            {{QStringLiteral("sdRestore"), answerFiles(&dialog, copy)},
             {QStringLiteral("askYesNo"),
              [&](QWidget *w) {
                  question.text = boxText(w);
                  clickBox(w, QMessageBox::Yes);
              }},
             {QStringLiteral("showMessage"), recordBox(&box)}},
            [&] { m_main->findChild<QAction *>(QStringLiteral("N16"))->trigger(); });
        QVERIFY2(run.finished && run.unexpected.isEmpty(), qPrintable(run.unexpected.join('\n')));
        QCOMPARE(dialog.title, QStringLiteral("Восстановить из копии"));
        const QString kept = m_world->store.path() + QStringLiteral(".bak");
        QCOMPARE(question.text, QStringLiteral("Заменить данные программы данными копии «%1»? Нынешнее хранилище будет "
                                               "сохранено как «%2».").arg(copy, kept));
        QCOMPARE(box.text, QStringLiteral("Данные восстановлены из копии «%1». Прежнее хранилище сохранено как «%2».")
                               .arg(copy, kept));
        QCOMPARE(programReads(), QStringList{QStringLiteral("До копии")});
        QVERIFY(store::check(kept).isSound());
    }

    // A file that is no store: the error box, no question, the store as it
    // was and still open to the program.
    void damagedCopyRefusedBeforeAnyQuestion()
    {
        const QString letter = m_world->store.folder() + QStringLiteral("/письмо.mdb");
        {
            QFile f(letter);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Это письмо, а не хранилище.\n");
        }
        QCOMPARE(programReads(), QStringList{QStringLiteral("До копии")});
        const QByteArray before = m_world->store.fileBytes();
        FileDialog dialog;
        SeenBox box;
        const ModalRun run = runWithModals(nullptr, {{QStringLiteral("sdRestore"), answerFiles(&dialog, letter)},
                                                     {QStringLiteral("showError"), recordBox(&box)}},
                                           [&] { m_main->findChild<QAction *>(QStringLiteral("N16"))->trigger(); });
        QVERIFY2(run.finished && run.unexpected.isEmpty(), qPrintable(run.unexpected.join('\n')));
        QCOMPARE(box.text, QStringLiteral("Файл «%1» не является базой данных программы: это не файл базы данных SQLite.")
                               .arg(letter));
        QCOMPARE(m_world->store.fileBytes(), before);
        QCOMPARE(entries(m_world->store.folder()), (QStringList{"Tarvo.mdb", "письмо.mdb"}));
        QCOMPARE(programReads(), QStringList{QStringLiteral("До копии")});
    }

    // On closing: a copy in "copies" without a word; when none can be made,
    // a warning, and the closing goes on.
    void copyOnClose()
    {
        const QString copies = QDir(m_world->store.folder()).filePath(QStringLiteral("copies"));
        ModalRun run = runWithModals(nullptr, {}, [&] { safety::copyOnClose(m_main.get(), Connection::defaultConnection()->location()); });
        QCOMPARE(run.unexpected, QStringList());
        const QStringList made = entries(copies);
        QCOMPARE(made.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^Tarvo-auto-\\d{4}-\\d\\d-\\d\\d-\\d{6}\\.mdb$")).match(made[0]).hasMatch(),
                 qPrintable(made[0]));
        QVERIFY(store::check(QDir(copies).filePath(made[0])).isSound());

        QVERIFY(QDir(copies).removeRecursively());
        {
            QFile f(copies);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        SeenBox box;
        run = runWithModals(nullptr, {{QStringLiteral("showWarning"), recordBox(&box)}},
                            [&] { safety::copyOnClose(m_main.get(), Connection::defaultConnection()->location()); });
        QVERIFY2(run.finished && run.unexpected.isEmpty(), qPrintable(run.unexpected.join('\n')));
        QVERIFY2(box.text.startsWith(QStringLiteral("Не удалось сделать копию хранилища при закрытии программы: "
                                                    "Не удалось создать папку копий")),
                 qPrintable(box.text));
    }

private:
    std::unique_ptr<WindowWorld> m_world;
    std::unique_ptr<TfmMainMenu> m_main;
};

TARVO_TEST_WIDGETS_MAIN(TestSafetyCopies)

#include "tst_safety_copies.moc"
