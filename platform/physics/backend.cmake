# The 3D physics runtime is backed by Bullet, linked privately so that no Bullet
# header reaches gameplay code (only platform/physics/bullet/ includes them).
find_package(PkgConfig REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
target_link_libraries(platform_physics PRIVATE PkgConfig::BULLET)
