#pragma once

// The test programs hold several QtTest classes each, one program per test
// folder: a class registers itself by its file's name (tst_orders_window),
// and the program runs the one named by its first argument, with the rest of
// the arguments given to QtTest as usual:
//
//     tarvo_tests_orders tst_orders_window -functions
//
// A test file ends with one of the macros below instead of QTEST_MAIN. Each
// class runs in a process of its own, as before, with the application object
// its layer needs: none, QCoreApplication (headless), QGuiApplication
// (painting without widgets) or QApplication (windows).

#include <QtTest/qtest.h>

namespace tarvo::test {

using TestRunner = int (*)(int argc, char *argv[]);

// Adds a test to the program's list under the name of `file` (its base name
// without the extension).
struct TestRegistration
{
    TestRegistration(const char *file, TestRunner runner);
};

} // namespace tarvo::test

#define TARVO_TEST_CONCAT_I(a, b) a##b
#define TARVO_TEST_CONCAT(a, b) TARVO_TEST_CONCAT_I(a, b)

// A test's own main: the body that follows the macro receives argc and argv.
#define TARVO_TEST_CUSTOM_MAIN_I(id)                                                                       \
    static int TARVO_TEST_CONCAT(tarvoTestMain, id)(int argc, char *argv[]);                               \
    static const ::tarvo::test::TestRegistration TARVO_TEST_CONCAT(tarvoTestRegistration, id)(              \
        __FILE__, &TARVO_TEST_CONCAT(tarvoTestMain, id));                                                  \
    static int TARVO_TEST_CONCAT(tarvoTestMain, id)(int argc, char *argv[])
#define TARVO_TEST_CUSTOM_MAIN TARVO_TEST_CUSTOM_MAIN_I(__COUNTER__)

// The test class run as QTEST_MAIN runs it, with the given application
// class (or none).
#define TARVO_TEST_RUN_WITH(TestObject, ...)                                                               \
    TARVO_TEST_CUSTOM_MAIN                                                                                 \
    {                                                                                                      \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                 \
        __VA_ARGS__                                                                                        \
        TestObject tc;                                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                                         \
        return QTest::qExec(&tc, argc, argv);                                                              \
    }

#define TARVO_TEST_APPLESS_MAIN(TestObject) TARVO_TEST_RUN_WITH(TestObject, )
#define TARVO_TEST_CORE_MAIN(TestObject) TARVO_TEST_RUN_WITH(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
#define TARVO_TEST_GUI_MAIN(TestObject) TARVO_TEST_RUN_WITH(TestObject, QTEST_QAPP_SETUP(QGuiApplication))
#define TARVO_TEST_WIDGETS_MAIN(TestObject) TARVO_TEST_RUN_WITH(TestObject, QTEST_QAPP_SETUP(QApplication))
