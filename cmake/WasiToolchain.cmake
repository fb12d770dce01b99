# The web build: clang 19 for wasm32-wasi with Debian's wasi-libc, and the C++ runtimes
# (libc++, libc++abi with wasm exceptions, libunwind's wasm part) and Bullet that scripts/web.sh
# builds once into FROSTLINE_WASI_ROOT (include/c++/v1, include/bullet, lib/).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(FROSTLINE_PLATFORM web CACHE STRING "native or web" FORCE)

if(NOT FROSTLINE_WASI_ROOT)
  set(FROSTLINE_WASI_ROOT "$ENV{FROSTLINE_WASI_ROOT}")
endif()
if(NOT FROSTLINE_WASI_ROOT)
  message(FATAL_ERROR "FROSTLINE_WASI_ROOT is not set: build with scripts/web.sh")
endif()
set(FROSTLINE_WASI_ROOT "${FROSTLINE_WASI_ROOT}" CACHE PATH "The web build's runtimes")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FROSTLINE_WASI_ROOT)

set(CMAKE_C_COMPILER clang-19)
set(CMAKE_CXX_COMPILER clang++-19)
set(CMAKE_AR llvm-ar-19 CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib-19 CACHE FILEPATH "")
set(CMAKE_C_COMPILER_TARGET wasm32-unknown-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-unknown-wasi)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)

# Exceptions are real wasm exceptions (Chrome 95+, Firefox 100+, Safari 15.2+, node 18+); our
# libc++ comes before the system's, which has exceptions switched off.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -nostdinc++ -isystem ${FROSTLINE_WASI_ROOT}/include/c++/v1")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -nostdlib++ -L${FROSTLINE_WASI_ROOT}/lib")
set(CMAKE_CXX_STANDARD_LIBRARIES "-lc++ -lc++abi -lunwind -lwasi-compat")

set(CMAKE_FIND_ROOT_PATH "${FROSTLINE_WASI_ROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
