# The tests of a folder are one program (a test suite) holding one QtTest
# class per test file; each class still runs as a test of its own, in its
# own process, offscreen and with a timeout:
#
#   tarvo_test_suite(tarvo_tests_orders
#       TESTS orders/tst_orders_window orders/tst_orders_dialog ...
#       LIBS tarvo_orders tarvo_store_fixture)
#
# runs `tarvo_tests_orders tst_orders_window` as the test tst_orders_window.
# A test file ends with a macro of tests/common/TestMain.h instead of
# QTEST_MAIN. A suite links the folder's libraries once instead of once per
# test.
#
# Included by tests/CMakeLists.txt, where every suite is made, so that all share the Qt
# headers compiled once (QtTest's definitions name the folder a target is
# made in, and precompiled headers are only reused under the same
# definitions): once for the suites of windows and once for the headless
# ones.

set(tarvo_test_headers <QtTest> <QSqlDatabase> <QSqlError> <QSqlQuery> <QTemporaryDir> <functional> <memory>)
# The compiler takes the headers only where every Qt module's definition of
# their owner is defined too: the headless owner defines QtTest's and
# QtCore's alone (the command-line suite links nothing more), the widgets'
# owner those that every suite of windows has.
add_library(tarvo_test_headers OBJECT ${PROJECT_SOURCE_DIR}/tests/common/TestHeaders.cpp)
target_link_libraries(tarvo_test_headers PRIVATE tarvo_options Qt6::Test)
target_include_directories(tarvo_test_headers PRIVATE $<TARGET_PROPERTY:Qt6::Sql,INTERFACE_INCLUDE_DIRECTORIES>)
target_precompile_headers(tarvo_test_headers PRIVATE ${tarvo_test_headers})
add_library(tarvo_test_widget_headers OBJECT ${PROJECT_SOURCE_DIR}/tests/common/TestHeaders.cpp)
target_link_libraries(tarvo_test_widget_headers PRIVATE tarvo_options Qt6::Test Qt6::Sql Qt6::Widgets)
target_precompile_headers(tarvo_test_widget_headers PRIVATE ${tarvo_test_headers}
    <QApplication> <QLabel> <QLineEdit> <QMessageBox> <QWidget> <QKeyEvent> <QPainter> <QAbstractItemView>)
set_target_properties(tarvo_test_headers tarvo_test_widget_headers PROPERTIES AUTOMOC OFF TARVO_TEST_CODE ON)

# tarvo_test_suite(suite TESTS folder/tst_name... [SOURCES more...]
#                  [LIBS libs...] [HEADLESS])
# HEADLESS for the suites that link no Qt GUI or Widgets. Each test file is
# compiled on its own (test files share helper names), not in batches.
function(tarvo_test_suite suite)
    cmake_parse_arguments(S "HEADLESS" "" "TESTS;SOURCES;LIBS" ${ARGN})
    set(sources ${S_SOURCES} common/TestMain.cpp)
    foreach(test IN LISTS S_TESTS)
        list(APPEND sources ${test}.cpp)
    endforeach()
    tarvo_add_executable(${suite} ${sources})
    target_link_libraries(${suite} PRIVATE Qt6::Test ${S_LIBS})
    set_target_properties(${suite} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
                                              UNITY_BUILD OFF TARVO_TEST_CODE ON)
    if(S_HEADLESS)
        target_precompile_headers(${suite} REUSE_FROM tarvo_test_headers)
    else()
        target_precompile_headers(${suite} REUSE_FROM tarvo_test_widget_headers)
    endif()
    foreach(test IN LISTS S_TESTS)
        get_filename_component(name ${test} NAME)
        add_test(NAME ${name} COMMAND ${suite} ${name})
        set_tests_properties(${name} PROPERTIES TIMEOUT 120
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    endforeach()
endfunction()
