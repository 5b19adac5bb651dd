# The packaged-file reader opens zip game packages with libzip; no libzip header
# leaves platform/storage/detail. Found through pkg-config: Debian's CMake
# package of libzip also wants the command-line tools installed. GLOBAL so that
# the storage tests can build packages with it too.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::LIBZIP)
  pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
endif()
target_link_libraries(platform_storage PRIVATE PkgConfig::LIBZIP)
