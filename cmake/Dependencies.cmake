# Third-party libraries, all from Debian packages (scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

# One interface target that carries every library the engine is built on.
# Third-party headers are SYSTEM so their warnings do not count against ours.
add_library(longshot_thirdparty INTERFACE)
target_include_directories(longshot_thirdparty SYSTEM INTERFACE
  ${BULLET_INCLUDE_DIRS} ${EPOXY_INCLUDE_DIRS} /usr/include/stb)
target_link_libraries(longshot_thirdparty INTERFACE
  glm::glm nlohmann_json::nlohmann_json fmt::fmt CLI11::CLI11
  SDL2::SDL2 PkgConfig::EPOXY PkgConfig::BULLET
  SQLite::SQLite3 OpenSSL::Crypto Threads::Threads)
target_compile_definitions(longshot_thirdparty INTERFACE
  GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
