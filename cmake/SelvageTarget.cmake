# Every target of ours builds with the same warnings and the shared
# precompiled Qt headers, so a two-core CI machine stays fast as the tree grows.
function(selvage_target_defaults target)
  # Unity builds compile each .cpp as if included, where GCC warns about
  # anonymous-namespace bases (every TEST_F fixture); that warning says nothing there.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-subobject-linkage)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
  if(TARGET selvage_pch)
    target_precompile_headers(${target} REUSE_FROM selvage_pch)
  endif()
endfunction()

# selvage_library(name SOURCES ... DEPENDS ...)
function(selvage_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  selvage_target_defaults(${name})
endfunction()

# selvage_test(name SOURCES ... DEPENDS ...): one CTest entry per binary; the
# binary runs on the database the environment names (SQLite in memory by default).
function(selvage_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE selvage_testsupport ${ARG_DEPENDS})
  selvage_target_defaults(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SELVAGE_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output"
    TIMEOUT 600)
endfunction()

# selvage_subsystem(name): the library of one src/ folder, built from every
# .cpp file in it (subfolders included), so adding a file needs no CMake edit.
function(selvage_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  selvage_library(${name} SOURCES ${sources} ${resources} DEPENDS selvage_platform ${ARG_DEPENDS})
endfunction()

# selvage_test_folder(): one test binary per tests/ folder, from every .cpp in it.
function(selvage_test_folder)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  selvage_test(test_${folder} SOURCES ${sources} ${ARGN})
endfunction()
