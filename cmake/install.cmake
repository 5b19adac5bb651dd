# The installed package: every exported target (game_export) under the
# game_logic:: namespace, their headers under include/game_logic/, and a config
# that finds the dependencies again, so that a consumer writes
#   find_package(game_logic 0.5 CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE game_logic::game_logic)
include(CMakePackageConfigHelpers)

get_property(exported GLOBAL PROPERTY GAME_EXPORTED_TARGETS)
get_property(header_dirs GLOBAL PROPERTY GAME_EXPORTED_HEADER_DIRS)

install(TARGETS ${exported} EXPORT game_logic-targets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  INCLUDES DESTINATION "${GAME_INSTALL_INCLUDEDIR}")
foreach(dir IN LISTS header_dirs)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/${dir}/" DESTINATION "${GAME_INSTALL_INCLUDEDIR}/${dir}"
    FILES_MATCHING PATTERN "*.h")
endforeach()

set(config_dir "${CMAKE_INSTALL_LIBDIR}/cmake/game_logic")
install(EXPORT game_logic-targets NAMESPACE game_logic:: DESTINATION "${config_dir}")
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/game_logic-config.cmake.in"
  "${PROJECT_BINARY_DIR}/game_logic-config.cmake" INSTALL_DESTINATION "${config_dir}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/game_logic-config-version.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/game_logic-config.cmake"
  "${PROJECT_BINARY_DIR}/game_logic-config-version.cmake"
  "${PROJECT_SOURCE_DIR}/cmake/FindRecastNavigation.cmake"
  DESTINATION "${config_dir}")
