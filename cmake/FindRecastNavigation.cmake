# Recast and Detour as Debian ships them: libraries and headers without a CMake
# or pkg-config package. Defines the imported target `recast_navigation`
# (Recast, Detour, DetourCrowd) and RecastNavigation_FOUND.
include(FindPackageHandleStandardArgs)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RECAST_LIBRARY Recast)
find_library(DETOUR_LIBRARY Detour)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd)
find_package_handle_standard_args(RecastNavigation
  REQUIRED_VARS RECAST_INCLUDE_DIR RECAST_LIBRARY DETOUR_LIBRARY DETOUR_CROWD_LIBRARY)
if(RecastNavigation_FOUND AND NOT TARGET recast_navigation)
  add_library(recast_navigation INTERFACE IMPORTED GLOBAL)
  target_include_directories(recast_navigation SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}")
  target_link_libraries(recast_navigation INTERFACE
    "${DETOUR_CROWD_LIBRARY}" "${DETOUR_LIBRARY}" "${RECAST_LIBRARY}")
endif()
