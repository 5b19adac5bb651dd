# The picture renderer draws with cairo; its headers stay inside the module's
# sources (platform/picture/detail/picture_painter.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
# fontconfig (cairo's font finder) only to release its caches at exit.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
# zlib for the PNG encoder (detail/png_encoder.cpp), which packs at the fastest level.
find_package(ZLIB REQUIRED)
target_link_libraries(platform_picture PRIVATE PkgConfig::CAIRO PkgConfig::FONTCONFIG ZLIB::ZLIB)
