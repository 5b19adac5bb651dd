# The picture renderer draws with cairo; its headers stay inside the module's
# sources (platform/picture/detail/picture_painter.cpp).
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
# fontconfig (cairo's font finder) only to release its caches at exit.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
# Pango (on HarfBuzz) shapes the text of labels and UI texts in every script
# (detail/shaped_text.cpp); fontconfig finds the fallback fonts (pangoft2: its
# font map, which is let go of at exit).
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET GLOBAL pangocairo pangoft2)
# zlib for the PNG encoder (detail/png_encoder.cpp), which packs at the fastest level.
find_package(ZLIB REQUIRED)
target_link_libraries(platform_picture PRIVATE
  PkgConfig::CAIRO PkgConfig::PANGOCAIRO PkgConfig::FONTCONFIG ZLIB::ZLIB)
