# The web build's dependencies. The header-only libraries are Debian's (nlohmann-json, glm, CLI11,
# stb, the GL headers), seen through FROSTLINE_WASI_ROOT/include/deps so that the host's own C
# headers in /usr/include never mix with wasi-libc's. Bullet was built for wasm32 by
# scripts/web.sh from Debian's source package. There is no SQLite, SDL2 or EGL here: the browser
# platform (engine/web) stands in for them.
set(web_deps ${FROSTLINE_WASI_ROOT}/include/deps)
foreach(name nlohmann_json::nlohmann_json glm::glm CLI11::CLI11 PkgConfig::STB)
  add_library(${name} INTERFACE IMPORTED)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_deps})
endforeach()
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${web_deps}/stb)
set(BULLET_FOUND TRUE)
set(BULLET_INCLUDE_DIRS ${FROSTLINE_WASI_ROOT}/include/bullet)
set(BULLET_LIBRARIES ${FROSTLINE_WASI_ROOT}/lib/libBulletDynamics.a
  ${FROSTLINE_WASI_ROOT}/lib/libBulletCollision.a ${FROSTLINE_WASI_ROOT}/lib/libLinearMath.a)
add_compile_definitions(FROSTLINE_NO_THREADS)
