// Owns the precompiled Qt headers the test suites share (cmake/TarvoTest.cmake).
