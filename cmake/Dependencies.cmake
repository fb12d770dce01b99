# Every dependency is a Debian package installed by scripts/setup.sh; nothing is downloaded here.
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)
# Tests read the simulator's SVG with a real XML parser.
find_package(EXPAT REQUIRED)
# Debian's BulletConfig.cmake names a library Debian does not ship: module mode only.
find_package(Bullet MODULE)
find_package(SDL2)
find_package(OpenGL COMPONENTS OpenGL EGL)
pkg_check_modules(STB IMPORTED_TARGET stb)
