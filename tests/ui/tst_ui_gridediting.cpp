// Editing a detail list in place through a real DataGrid over a real store:
// refusals of the store at the grid/model boundary, the looked-up choice by
// key, the integer editor, the editing keys and the untouched new row.

#include "tests/common/TestMain.h"
#include "data/Connection.h"
#include "data/DMUnit.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "tests/common/Modal.h"
#include "tests/store/StoreFixture.h"
#include "ui/DataGrid.h"
#include "ui/DbNavigator.h"
#include "ui/FlatButton.h"
#include "ui/IntegerEdit.h"
#include "ui/LookupComboBox.h"
#include "ui/RowIndicator.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace tarvo;
using namespace tarvo::ui;

namespace {

const QString IdGood = QStringLiteral("ID_GOOD");
const QString GoodName = QStringLiteral("GOOD_NAME");
const QString Quantity = QStringLiteral("QUANTITY");

// Columns of the grid (model columns).
constexpr int ColGood = 0;
constexpr int ColName = 1;
constexpr int ColQuantity = 2;

// A store with goods (two named alike), one order of three lines and one of
// one line; the orders list as master, its lines edited in a grid that sits
// in a window beside a plain field (somewhere for the focus to go).
class World
{
public:
    World()
        : saved(QDir::currentPath())
    {
        if (!store.error().isEmpty())
            return;
        QDir::setCurrent(store.folder());
        dm = std::make_unique<TDM>(Connection::workingFolderStore());
        const int distributor = store.addDistributor(QStringLiteral("Иванов Иван"));
        soapA = store.addGood(QStringLiteral("Мыло"), 150.50, true);
        bread = store.addGood(QStringLiteral("Хлеб"), 25.0, false);
        soapB = store.addGood(QStringLiteral("Мыло"), 99.0, true);
        sugar = store.addGood(QStringLiteral("Сахар"), 55.0, true);
        order1 = store.addOrder(QDate(2030, 3, 1), distributor);
        order2 = store.addOrder(QDate(2030, 3, 2), distributor);
        store.addLine(order1, bread, 1);
        store.addLine(order1, sugar, 2);
        store.addLine(order1, bread, 3);
        store.addLine(order2, sugar, 4);

        goods.setSql({QStringLiteral("select * from GOOD"), QStringLiteral("ORDER BY GOOD.GOOD_NAME, ID_GOOD")});
        orders.setSql({QStringLiteral("select * from \"ORDER\" order by ID_ORDER")});
        lines.setSql({QStringLiteral("select * from ORDER_LINE"),
                      QStringLiteral("where ID_ORDER=:ID_ORDER order by ID_ORDER_LINE")});
        lines.setMaster(&orders);
        lines.setUpdateTable(QStringLiteral("ORDER_LINE"), QStringLiteral("ID_ORDER_LINE"));
        lines.addFieldDef(FieldDef::lookup(GoodName, FieldType::Text, IdGood, &goods, IdGood, GoodName));

        model = std::make_unique<DataSetModel>(&lines);
        model->setFields({IdGood, GoodName, Quantity});
        model->setEditable(true);

        window = std::make_unique<QWidget>();
        grid = new DataGrid(window.get());
        grid->setModel(model.get());
        GridColumn code = GridColumn::make(ColGood, QStringLiteral("Код"), 60);
        code.readOnly = true;
        grid->setColumns({code, GridColumn::make(ColName, QStringLiteral("Наименование"), 200),
                          GridColumn::make(ColQuantity, QStringLiteral("Количество"), 80)});
        grid->setEditable(true);
        grid->setRowIndicatorShown(true);
        elsewhere = new QLineEdit(window.get());
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(grid);
        layout->addWidget(elsewhere);
        window->resize(500, 300);

        goods.open();
        orders.open();
        lines.open();
    }
    ~World()
    {
        window.reset();
        model.reset();
        lines.close();
        orders.close();
        goods.close();
        dm.reset();
        QDir::setCurrent(saved);
    }

    bool show()
    {
        window->show();
        window->activateWindow();
        grid->setFocus();
        return QTest::qWaitForWindowActive(window.get());
    }
    QModelIndex cell(int row, int column) const { return model->index(row, column); }
    void click(int row, int column)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->visualRect(cell(row, column)).center());
    }
    QVariant storedQuantity(int line) const
    {
        return store.scalar(QStringLiteral("SELECT QUANTITY FROM ORDER_LINE WHERE ID_ORDER_LINE = %1").arg(line));
    }
    int storedLines(int order) const
    {
        return store.scalar(QStringLiteral("SELECT count(*) FROM ORDER_LINE WHERE ID_ORDER = %1").arg(order)).toInt();
    }

    QString saved;
    StoreFixture store;
    std::unique_ptr<TDM> dm;
    int soapA = 0, bread = 0, soapB = 0, sugar = 0, order1 = 0, order2 = 0;
    DataSet goods{QStringLiteral("aqGoods")};
    DataSet orders{QStringLiteral("aqOrders")};
    DataSet lines{QStringLiteral("aqOrderLine")};
    std::unique_ptr<DataSetModel> model;
    std::unique_ptr<QWidget> window;
    DataGrid *grid = nullptr;
    QLineEdit *elsewhere = nullptr;
};

// Answers the next message box with `button`, noting its text and title.
struct BoxAnswer
{
    bool seen = false;
    QString text;
    QString title;
};

void answerBox(BoxAnswer *out, QMessageBox::StandardButton button)
{
    test::whenModal([out, button](QWidget *w) {
        out->seen = true;
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box) {
            out->text = box->text();
            out->title = box->windowTitle();
        }
        if (box && box->button(button))
            box->button(button)->click();
        else
            w->close();
    });
}

// Types text into a widget key by key, the way the keyboard does (also
// letters QTest has no key code for).
void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        const Qt::Key key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

// The navigator's buttons as letters, "-" for a disabled one:
// I(nsert) D(elete) E(dit) P(ost) C(ancel).
QString buttons(const DbNavigator &nav)
{
    QString out;
    const QList<QPair<FlatButton *, char>> all = {{nav.insertButton(), 'I'}, {nav.deleteButton(), 'D'},
                                                  {nav.editButton(), 'E'}, {nav.postButton(), 'P'},
                                                  {nav.cancelButton(), 'C'}};
    for (const auto &b : all)
        out += b.first->isEnabled() ? QLatin1Char(b.second) : QLatin1Char('-');
    return out;
}

} // namespace

class TestGridEditing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void refusedPostOnRowChangeKeepsTheInput();
    void refusedCommitReturnsFalseAndChangesNothing();
    void lookupChoiceHandsOverTheKey_data();
    void lookupChoiceHandsOverTheKey();
    void integerEditorTakesNumbersAndEmpty_data();
    void integerEditorTakesNumbersAndEmpty();
    void insertAndDownAppendAtTheEnd();
    void untouchedNewRowGoesWhenLeft();
    void ctrlDeleteAsks_data();
    void ctrlDeleteAsks();
    void readOnlyGridChangesNothing();
    void navigatorFollowsTheDataSet();
    void navigatorPostRefusedKeepsTheInput();
    void disabledGlyphsReadAsUnavailable();

private:
    std::unique_ptr<World> w;
};

void TestGridEditing::init()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    w = std::make_unique<World>();
    QVERIFY2(w->store.error().isEmpty(), qPrintable(w->store.error()));
    QVERIFY(w->show());
    QCOMPARE(w->lines.rowCount(), 3);
}

void TestGridEditing::cleanup()
{
    w.reset();
}

void TestGridEditing::refusedPostOnRowChangeKeepsTheInput()
{
    // A negative quantity typed into the first line; the store refuses it
    // when a click on the third line posts it.
    const int line = w->lines.asInteger(QStringLiteral("ID_ORDER_LINE"));
    w->lines.edit();
    w->lines.setValue(Quantity, -5);
    BoxAnswer box;
    answerBox(&box, QMessageBox::Ok);
    w->click(2, ColQuantity);
    QTRY_VERIFY(box.seen);

    QCOMPARE(box.text, QStringLiteral("Количество не может быть отрицательным"));
    QCOMPARE(box.title, QStringLiteral("Ошибка"));
    QCOMPARE(w->lines.row(), 0);
    QCOMPARE(w->lines.state(), DataSet::State::Edit);
    QCOMPARE(w->lines.asInteger(Quantity), -5);
    QTRY_COMPARE(w->grid->currentIndex().row(), 0);
    QVERIFY(w->grid->selectionModel()->isRowSelected(0, {}));
    QCOMPARE(w->storedQuantity(line).toInt(), 1);

    // The input is still there to mend: a valid quantity posts on the next move.
    w->lines.setValue(Quantity, 7);
    w->click(2, ColQuantity);
    QCOMPARE(w->lines.row(), 2);
    QCOMPARE(w->storedQuantity(line).toInt(), 7);
}

void TestGridEditing::refusedCommitReturnsFalseAndChangesNothing()
{
    // A number beyond the field's 64 bits, committed by the view from the editor.
    const QModelIndex at = w->cell(1, ColQuantity);
    w->click(1, ColQuantity);
    w->grid->edit(at);
    auto *editor = w->grid->viewport()->findChild<IntegerEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("99999999999999999999"));
    BoxAnswer box;
    answerBox(&box, QMessageBox::Ok);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("Значение «99999999999999999999» не подходит для поля."));
    QCOMPARE(w->lines.state(), DataSet::State::Browse);
    QCOMPARE(w->lines.asInteger(Quantity), 2);

    // setData itself answers false for a value the field refuses.
    QSignalSpy failed(w->model.get(), &CurrentRowModel::failed);
    BoxAnswer second;
    answerBox(&second, QMessageBox::Ok);
    QVERIFY(!w->model->setData(at, QStringLiteral("abc")));
    QCOMPARE(failed.size(), 1);
    QTRY_VERIFY(second.seen);
    QCOMPARE(w->lines.state(), DataSet::State::Browse);
}

void TestGridEditing::lookupChoiceHandsOverTheKey_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs");
    QTest::addColumn<QString>("good");   // which good the line gets

    // The list is in name order: Мыло (150.50), Мыло (99), Сахар, Хлеб.
    QTest::newRow("type-ahead to the first of two alike") << QStringLiteral("Мы") << 0 << QStringLiteral("soapA");
    QTest::newRow("the second of two alike") << QStringLiteral("Мы") << 1 << QStringLiteral("soapB");
    QTest::newRow("another letter") << QStringLiteral("С") << 0 << QStringLiteral("sugar");
}

void TestGridEditing::lookupChoiceHandsOverTheKey()
{
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, good);
    const int wanted = good == QLatin1String("soapA")   ? w->soapA
                       : good == QLatin1String("soapB") ? w->soapB
                                                        : w->sugar;

    // The first line holds bread; its name cell opens the list of goods.
    const int line = w->lines.asInteger(QStringLiteral("ID_ORDER_LINE"));
    w->grid->edit(w->cell(0, ColName));
    auto *choice = w->grid->viewport()->findChild<LookupComboBox *>();
    QVERIFY(choice);
    QCOMPARE(choice->count(), 4);
    QCOMPARE(choice->currentKey().toInt(), w->bread);
    typeKeys(choice, typed);
    for (int i = 0; i < downs; ++i)
        QTest::keyClick(choice, Qt::Key_Down);

    // The choice takes effect at once: the key, not the first row of that name.
    QCOMPARE(w->lines.state(), DataSet::State::Edit);
    QCOMPARE(w->lines.asInteger(IdGood), wanted);
    QCOMPARE(w->model->index(0, ColGood).data().toString(), QString::number(wanted));
    w->lines.post();
    QCOMPARE(w->store.scalar(QStringLiteral("SELECT ID_GOOD FROM ORDER_LINE WHERE ID_ORDER_LINE = %1").arg(line))
                 .toInt(),
             wanted);
}

void TestGridEditing::integerEditorTakesNumbersAndEmpty_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");   // invalid: null

    QTest::newRow("a number") << QStringLiteral("12") << QVariant(12);
    QTest::newRow("cleared") << QString() << QVariant();
    QTest::newRow("letters refused as typed") << QStringLiteral("4x2") << QVariant(42);
}

void TestGridEditing::integerEditorTakesNumbersAndEmpty()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, value);

    w->click(1, ColQuantity);
    w->grid->edit(w->cell(1, ColQuantity));
    auto *editor = w->grid->viewport()->findChild<IntegerEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("2"));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);

    QTRY_COMPARE(w->lines.state(), DataSet::State::Edit);
    QCOMPARE(w->lines.value(Quantity), value);
}

void TestGridEditing::insertAndDownAppendAtTheEnd()
{
    // Insert on the first line appends after the last, never in the middle.
    w->click(0, ColQuantity);
    QTest::keyClick(w->grid, Qt::Key_Insert);
    QCOMPARE(w->lines.rowCount(), 4);
    QCOMPARE(w->lines.row(), 3);
    QCOMPARE(w->lines.state(), DataSet::State::Insert);
    QCOMPARE(w->lines.asInteger(QStringLiteral("ID_ORDER")), w->order1);
    QCOMPARE(w->grid->currentIndex().row(), 3);
    QCOMPARE(w->grid->rowIndicator()->mark(), RowIndicator::Mark::Insert);

    // Down on a new line nothing was entered into adds no second one.
    QTest::keyClick(w->grid, Qt::Key_Down);
    QCOMPARE(w->lines.rowCount(), 4);

    // Once it holds a good and a quantity, Down past it posts it and appends.
    w->lines.setValue(IdGood, w->sugar);
    w->model->setData(w->cell(3, ColQuantity), 5);
    QTest::keyClick(w->grid, Qt::Key_Down);
    QCOMPARE(w->storedLines(w->order1), 4);
    QCOMPARE(w->lines.rowCount(), 5);
    QCOMPARE(w->lines.row(), 4);
    QCOMPARE(w->lines.state(), DataSet::State::Insert);

    // Up from the untouched new line drops it instead of posting it empty.
    QTest::keyClick(w->grid, Qt::Key_Up);
    QCOMPARE(w->lines.rowCount(), 4);
    QCOMPARE(w->lines.row(), 3);
    QCOMPARE(w->lines.state(), DataSet::State::Browse);
    QCOMPARE(w->grid->currentIndex().row(), 3);
    QCOMPARE(w->storedLines(w->order1), 4);

    // Down on the last line of a list in browse appends as well.
    QTest::keyClick(w->grid, Qt::Key_Down);
    QCOMPARE(w->lines.rowCount(), 5);
    QCOMPARE(w->lines.state(), DataSet::State::Insert);
}

void TestGridEditing::untouchedNewRowGoesWhenLeft()
{
    QTest::keyClick(w->grid, Qt::Key_Insert);
    QCOMPARE(w->lines.rowCount(), 4);
    // Another widget of the window takes the focus: the empty line goes.
    w->elsewhere->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w->lines.rowCount(), 3);
    QCOMPARE(w->lines.state(), DataSet::State::Browse);
    QCOMPARE(w->grid->currentIndex().row(), w->lines.row());

    // A new line with something entered stays, still being inserted.
    w->grid->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w->grid, Qt::Key_Insert);
    QVERIFY(w->model->setData(w->cell(3, ColQuantity), 9));
    w->elsewhere->setFocus(Qt::MouseFocusReason);
    QCOMPARE(w->lines.rowCount(), 4);
    QCOMPARE(w->lines.state(), DataSet::State::Insert);
    QCOMPARE(w->lines.asInteger(Quantity), 9);
}

void TestGridEditing::ctrlDeleteAsks_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("linesAfter");

    QTest::newRow("Cancel keeps the line") << QMessageBox::Cancel << 3;
    QTest::newRow("OK deletes it") << QMessageBox::Ok << 2;
}

void TestGridEditing::ctrlDeleteAsks()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, linesAfter);

    w->click(1, ColQuantity);
    BoxAnswer box;
    answerBox(&box, answer);
    QTest::keyClick(w->grid, Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("Delete record?"));
    QCOMPARE(w->lines.rowCount(), linesAfter);
    QCOMPARE(w->storedLines(w->order1), linesAfter);
    // Delete without Ctrl deletes nothing.
    QTest::keyClick(w->grid, Qt::Key_Delete);
    QCOMPARE(w->lines.rowCount(), linesAfter);
}

void TestGridEditing::readOnlyGridChangesNothing()
{
    w->grid->setReadOnly(true);
    w->click(2, ColQuantity);
    QTest::keyClick(w->grid, Qt::Key_Insert);
    QTest::keyClick(w->grid, Qt::Key_Down);
    bool asked = false;
    test::whenModal([&asked](QWidget *box) {
        asked = true;
        box->close();
    }, nullptr, 300);
    QTest::keyClick(w->grid, Qt::Key_Delete, Qt::ControlModifier);
    QTest::qWait(400);
    QVERIFY(!asked);
    QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
    w->grid->edit(w->cell(2, ColQuantity));
    QTest::keyClick(w->grid, Qt::Key_5);
    QCOMPARE(w->lines.rowCount(), 3);
    QCOMPARE(w->lines.state(), DataSet::State::Browse);
    QVERIFY(!w->grid->viewport()->findChild<IntegerEdit *>());

    // Editable again: a typed digit opens the editor.
    w->grid->setReadOnly(false);
    QTest::keyClick(w->grid, Qt::Key_5);
    QVERIFY(w->grid->viewport()->findChild<IntegerEdit *>());
}

void TestGridEditing::navigatorFollowsTheDataSet()
{
    DbNavigator nav(w->window.get());
    nav.setDataSet(&w->lines);
    nav.show();
    QStringList order;
    for (QObject *child : nav.children()) {
        if (auto *b = qobject_cast<FlatButton *>(child))
            order << b->objectName();
    }
    QCOMPARE(order, (QStringList{QStringLiteral("nbInsert"), QStringLiteral("nbDelete"), QStringLiteral("nbEdit"),
                                 QStringLiteral("nbPost"), QStringLiteral("nbCancel")}));
    QCOMPARE(buttons(nav), QStringLiteral("IDE--"));

    nav.editButton()->click();
    QCOMPARE(w->lines.state(), DataSet::State::Edit);
    QCOMPARE(buttons(nav), QStringLiteral("ID-PC"));
    nav.cancelButton()->click();
    QCOMPARE(buttons(nav), QStringLiteral("IDE--"));

    // Insert puts the new line in front of the current one, with the order's key.
    w->lines.setRow(1);
    nav.insertButton()->click();
    QCOMPARE(w->lines.state(), DataSet::State::Insert);
    QCOMPARE(w->lines.row(), 1);
    QCOMPARE(w->lines.rowCount(), 4);
    QCOMPARE(w->lines.asInteger(QStringLiteral("ID_ORDER")), w->order1);
    QCOMPARE(w->grid->currentIndex().row(), 1);
    QCOMPARE(buttons(nav), QStringLiteral("ID-PC"));
    nav.cancelButton()->click();
    QCOMPARE(w->lines.rowCount(), 3);

    // Delete deletes at once: no question.
    bool asked = false;
    test::whenModal([&asked](QWidget *box) {
        asked = true;
        box->close();
    }, nullptr, 300);
    const int deleted = w->lines.asInteger(QStringLiteral("ID_ORDER_LINE"));
    nav.deleteButton()->click();
    QTest::qWait(400);
    QVERIFY(!asked);
    QCOMPARE(w->lines.rowCount(), 2);
    QVERIFY(!w->store.scalar(QStringLiteral("SELECT 1 FROM ORDER_LINE WHERE ID_ORDER_LINE = %1").arg(deleted)).isValid());

    // An order without lines: insert, and edit, which starts a new line
    // (edit is there whenever no line is being edited).
    w->orders.setRow(1);
    nav.deleteButton()->click();
    QCOMPARE(w->lines.rowCount(), 0);
    QCOMPARE(buttons(nav), QStringLiteral("I-E--"));

    // The navigator's own state disables every button; so does a closed data set.
    nav.setEnabled(false);
    QCOMPARE(buttons(nav), QStringLiteral("-----"));
    nav.setEnabled(true);
    w->lines.close();
    QCOMPARE(buttons(nav), QStringLiteral("-----"));
}

void TestGridEditing::disabledGlyphsReadAsUnavailable()
{
    DbNavigator nav;
    for (FlatButton *b : {nav.insertButton(), nav.deleteButton(), nav.editButton(), nav.postButton(),
                          nav.cancelButton()}) {
        const QImage on = b->icon().pixmap(16, QIcon::Normal).toImage();
        const QImage off = b->icon().pixmap(16, QIcon::Disabled).toImage();
        int maxOn = 0, maxOff = 0;
        bool grey = true;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const QRgb a = on.pixel(x, y), d = off.pixel(x, y);
                maxOn = std::max(maxOn, qAlpha(a));
                maxOff = std::max(maxOff, qAlpha(d));
                grey = grey && (qAlpha(d) == 0 || (qRed(d) == qGreen(d) && qGreen(d) == qBlue(d)));
            }
        }
        // Enabled: a solid picture; disabled: its shape, grey and faint.
        QVERIFY2(maxOn > 200, qPrintable(b->objectName()));
        QVERIFY2(maxOff > 0 && maxOff * 2 < maxOn, qPrintable(b->objectName()));
        QVERIFY2(grey, qPrintable(b->objectName()));
    }
}

void TestGridEditing::navigatorPostRefusedKeepsTheInput()
{
    DbNavigator nav(w->window.get());
    nav.setDataSet(&w->lines);
    nav.show();
    w->lines.edit();
    w->lines.setValue(Quantity, -1);
    BoxAnswer box;
    answerBox(&box, QMessageBox::Ok);
    nav.postButton()->click();
    QVERIFY(box.seen);
    QCOMPARE(box.text, QStringLiteral("Количество не может быть отрицательным"));
    QCOMPARE(w->lines.state(), DataSet::State::Edit);
    QCOMPARE(w->lines.asInteger(Quantity), -1);
    QCOMPARE(buttons(nav), QStringLiteral("ID-PC"));
}

TARVO_TEST_WIDGETS_MAIN(TestGridEditing)
#include "tst_ui_gridediting.moc"
