# Navigation backend: Recast builds the mesh, Detour answers queries and
# DetourCrowd supplies the path corridor the agents follow. Debian ships the
# libraries without a CMake package, so they are found by our find module (also
# installed with the package). The target is global so that the navigation
# benchmark can set its figures beside bare Detour calls.
find_package(RecastNavigation REQUIRED)  # cmake/FindRecastNavigation.cmake

target_link_libraries(platform_navigation PRIVATE recast_navigation)
