// Owns the precompiled Qt headers of the libraries and programs (cmake/TarvoTargets.cmake).
