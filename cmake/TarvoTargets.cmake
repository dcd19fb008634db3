# How every target of the project is built. Each library and program is made
# through tarvo_add_library() / tarvo_add_executable(), which link it to
# tarvo_options: the warnings, the sanitizers of the build and the fuzzing
# coverage, for that target alone (nothing here is set for a whole folder).

add_library(tarvo_options INTERFACE)
target_compile_options(tarvo_options INTERFACE -Wall -Wextra)
if(TARVO_WERROR)
    target_compile_options(tarvo_options INTERFACE -Werror)
endif()
if(TARVO_SANITIZE)
    # The program's code (libraries, programs, fuzz harnesses) is checked by
    # AddressSanitizer and UndefinedBehaviorSanitizer. The test suites' own
    # code (targets with the property TARVO_TEST_CODE) by AddressSanitizer
    # alone: the behaviour they test runs in the libraries, checked by both,
    # and the undefined-behaviour checks cost the suites a third of their
    # compile time. Every program links both runtimes.
    set(tarvo_test_code "$<BOOL:$<TARGET_PROPERTY:TARVO_TEST_CODE>>")
    target_compile_options(tarvo_options INTERFACE -fno-omit-frame-pointer
        "$<IF:${tarvo_test_code},-fsanitize=address,-fsanitize=address$<COMMA>undefined>"
        "$<$<NOT:${tarvo_test_code}>:-fno-sanitize-recover=undefined>")
    target_link_options(tarvo_options INTERFACE -fsanitize=address,undefined)
endif()
if(TARVO_FUZZ)
    # Every library is built with coverage for the libFuzzer harnesses.
    target_compile_options(tarvo_options INTERFACE
        -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
        -fno-sanitize-recover=undefined -g)
    target_link_options(tarvo_options INTERFACE -fsanitize=address,undefined)
endif()

# mold links the test programs several times faster than the default linker;
# used where it is installed (scripts/install-deps.sh installs it).
find_program(TARVO_MOLD mold)
if(TARVO_MOLD AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_link_options(tarvo_options INTERFACE -fuse-ld=mold)
endif()

# The settings of a target of ours. Sources of a target are compiled in
# batches (unity build) when CMAKE_UNITY_BUILD is on, as the presets set it:
# the Qt headers are then read once per batch instead of once per file.
function(tarvo_target_options target)
    target_link_libraries(${target} PRIVATE tarvo_options)
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE BATCH)
endfunction()

# tarvo_add_library(name sources...): a static library of the project whose
# headers are included from the tree's root ("data/Money.h").
function(tarvo_add_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    tarvo_target_options(${name})
endfunction()

# tarvo_add_executable(name sources...): a program of the project.
function(tarvo_add_executable name)
    add_executable(${name} ${ARGN})
    target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
    tarvo_target_options(${name})
endfunction()

# Precompiled Qt headers for the libraries and programs: the headers most of
# their sources include are compiled once per build instead of once per
# batch. Two owners: one with Qt Core alone for the widget-free layers (so
# that no widget header becomes visible to them), one with the widgets for
# the windows. The compiler takes a precompiled header only where each Qt
# module definition of its owner is defined too, so every user of the
# widgets' owner links Qt Widgets and every user of the core one Qt Core.
add_library(tarvo_core_headers OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
target_link_libraries(tarvo_core_headers PRIVATE tarvo_options Qt6::Core)
target_precompile_headers(tarvo_core_headers PRIVATE
    <QString> <QStringList> <QVariant> <QList> <QHash> <QByteArray> <QObject> <QDate>
    <functional> <memory> <optional> <vector>)
add_library(tarvo_widget_headers OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
target_link_libraries(tarvo_widget_headers PRIVATE tarvo_options Qt6::Widgets)
target_precompile_headers(tarvo_widget_headers PRIVATE
    <QString> <QStringList> <QVariant> <QList> <QHash> <QByteArray> <QObject> <QDate>
    <functional> <memory> <optional> <vector>
    <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QBoxLayout> <QKeyEvent>
    <QPainter> <QApplication> <QAbstractItemView> <QMessageBox>)
set_target_properties(tarvo_core_headers tarvo_widget_headers PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)

# tarvo_precompiled_headers(target CORE|WIDGETS): the target's sources start
# from the precompiled Qt headers of that owner.
function(tarvo_precompiled_headers target kind)
    if(kind STREQUAL "WIDGETS")
        target_precompile_headers(${target} REUSE_FROM tarvo_widget_headers)
    else()
        target_precompile_headers(${target} REUSE_FROM tarvo_core_headers)
    endif()
endfunction()
