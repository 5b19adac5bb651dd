# Navigation backend: Recast builds the mesh, Detour answers queries and
# DetourCrowd supplies the path corridor the agents follow. Debian ships the
# libraries without a CMake package, so they are found by hand. The target is
# global so that the navigation benchmark can set its figures beside bare
# Detour calls.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)

add_library(recast_navigation INTERFACE IMPORTED GLOBAL)
target_include_directories(recast_navigation SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}")
target_link_libraries(recast_navigation INTERFACE
  "${DETOUR_CROWD_LIBRARY}" "${DETOUR_LIBRARY}" "${RECAST_LIBRARY}")

target_link_libraries(platform_navigation PRIVATE recast_navigation)
