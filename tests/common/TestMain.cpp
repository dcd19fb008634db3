/*
 * Keeps the program's registry of test runners, keyed by source file base name, and runs the one
 * named by the first argument. Registrations come from static objects the test macros define, so
 * they happen before main reads the map.
 */
#include "tests/common/TestMain.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace tarvo::test {

namespace {

std::map<std::string, TestRunner> &registry()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initializers find the map whatever order they run in.
    static std::map<std::string, TestRunner> tests;
    return tests;
}

std::string baseName(const char *file)
{
    const char *name = std::strrchr(file, '/');
    std::string base = name ? name + 1 : file;
    return base.substr(0, base.find('.'));
}

} // namespace

TestRegistration::TestRegistration(const char *file, TestRunner runner)
{
    // emplace leaves an existing entry alone, so of two files with the same base name only the
    // first registered runs.
    registry().emplace(baseName(file), runner);
}

} // namespace tarvo::test

int main(int argc, char *argv[])
{
    const auto &tests = tarvo::test::registry();
    const auto test = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (test == tests.end()) {
        std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests:\n", argv[0]);
        for (const auto &[name, runner] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // QtTest sees the test's name as the program and the rest as its options.
    argv[1] = argv[0];
    return test->second(argc - 1, argv + 1);
}
