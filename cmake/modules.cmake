# game_module(<target> DIR <folder> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
# One static library per source folder; every .cpp under the folder (including
# detail/ and backend sub-folders) belongs to it. Includes are written from the
# repository root, and an installed package keeps that form under its own
# include root (include/game_logic/). The library is exported (game_export).
function(game_module target)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_DIR}/*.cpp")
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ex}")
  endforeach()
  set(includes "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>"
               "$<INSTALL_INTERFACE:${GAME_INSTALL_INCLUDEDIR}>")
  if(sources)
    add_library(${target} STATIC ${sources})
    # Installed beside other packages' libraries: libgame_logic_<target>.a.
    set_target_properties(${target} PROPERTIES OUTPUT_NAME game_logic_${target})
    target_include_directories(${target} PUBLIC ${includes})
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS}
      PRIVATE ${ARG_PRIVATE_DEPS} $<BUILD_INTERFACE:game_warnings>)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${includes})
    target_compile_features(${target} INTERFACE cxx_std_20)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  game_export(${target} HEADERS ${ARG_DIR})
endfunction()

# game_export(<target> [HEADERS <folder>...])
# Names the target game_logic::<target> (an alias here, the exported name in the
# installed package), installs it with the package and the headers (*.h) of the
# folders. game_module does it for its library; a target made another way needs
# this one line.
function(game_export target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  add_library(game_logic::${target} ALIAS ${target})
  set_property(GLOBAL APPEND PROPERTY GAME_EXPORTED_TARGETS ${target})
  foreach(dir IN LISTS ARG_HEADERS)
    set_property(GLOBAL APPEND PROPERTY GAME_EXPORTED_HEADER_DIRS ${dir})
  endforeach()
endfunction()

# game_tests(<folder> LIBS <targets>...)
# One test executable per folder under tests/, named test_<folder>.
function(game_tests folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main
    game_warnings game_test_warnings)
  target_compile_definitions(${target} PRIVATE
    GAME_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    GAME_PEER_SUITES_DIR="${PROJECT_SOURCE_DIR}/tests/data/peer-suites")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "GAME_TEST_TMP=${CMAKE_BINARY_DIR}/test-tmp")
endfunction()
