# The picture renderer draws with cairo; its headers stay inside the module's
# sources (platform/picture/detail/picture_painter.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
target_link_libraries(platform_picture PRIVATE PkgConfig::CAIRO)
