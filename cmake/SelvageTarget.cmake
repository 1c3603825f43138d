# Every target of ours builds with the same warnings and a shared precompiled
# header, so a two-core CI machine stays fast as the tree grows.
#
# Targets come in two kinds (docs/ARCHITECTURE.md). The widget-free ones (the
# platform core, the schema, the ledger, their tests and tools) link Qt Core
# and Sql only, reuse a precompiled header without widgets, and search
# cmake/widget-free first, whose stand-ins for Qt Gui's and Qt Widgets' first
# header stop the build when one of them is included. The others reuse the
# precompiled header with widgets.

# Unity builds compile each .cpp as if included, where GCC warns about
# anonymous-namespace bases (every TEST_F fixture); that warning says nothing there.
# A designated initializer names only the members it sets, the others taking
# their defaults (a hand-off double provides only the functions it needs);
# GCC 12 warns about every member left out even there.
set(SELVAGE_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-subobject-linkage -Wno-missing-field-initializers)
set(SELVAGE_DEFINITIONS QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY)
set(SELVAGE_WIDGET_GUARD ${CMAKE_CURRENT_LIST_DIR}/widget-free)

# selvage_precompiled_header(name HEADER file DEPENDS ... [WIDGET_FREE]): the
# carrier of a precompiled header that the targets of its kind reuse.
function(selvage_precompiled_header name)
  cmake_parse_arguments(ARG "WIDGET_FREE" "HEADER" "DEPENDS" ${ARGN})
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/src/pch/pch.cpp)
  target_precompile_headers(${name} PRIVATE ${ARG_HEADER})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  target_compile_options(${name} PRIVATE ${SELVAGE_WARNINGS})
  target_compile_definitions(${name} PRIVATE ${SELVAGE_DEFINITIONS})
  if(ARG_WIDGET_FREE)
    target_include_directories(${name} BEFORE PRIVATE ${SELVAGE_WIDGET_GUARD})
  endif()
endfunction()

# selvage_target_defaults(target [WIDGET_FREE])
function(selvage_target_defaults target)
  cmake_parse_arguments(ARG "WIDGET_FREE" "" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${SELVAGE_WARNINGS})
  target_compile_definitions(${target} PRIVATE ${SELVAGE_DEFINITIONS})
  if(ARG_WIDGET_FREE)
    target_include_directories(${target} BEFORE PRIVATE ${SELVAGE_WIDGET_GUARD})
    set(pch selvage_pch_core)
  else()
    set(pch selvage_pch)
  endif()
  if(TARGET ${pch})
    target_precompile_headers(${target} REUSE_FROM ${pch})
  endif()
endfunction()

# selvage_library(name SOURCES ... DEPENDS ... [WIDGET_FREE]): DEPENDS are the
# libraries its own headers and sources use, nothing more.
function(selvage_library name)
  cmake_parse_arguments(ARG "WIDGET_FREE" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  if(ARG_WIDGET_FREE)
    selvage_target_defaults(${name} WIDGET_FREE)
  else()
    selvage_target_defaults(${name})
  endif()
endfunction()

# selvage_thread_checked(target): in a build under ThreadSanitizer, a program
# that tells the checker how Qt's thread pool orders the work handed to it
# (tests/support/QtPoolHandOver.cpp); elsewhere nothing.
function(selvage_thread_checked target)
  if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=thread")
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/QtPoolHandOver.cpp)
    target_link_libraries(${target} PRIVATE Qt6::Core ${CMAKE_DL_LIBS})
  endif()
endfunction()

# selvage_test(name SOURCES ... DEPENDS ... [WIDGET_FREE] [LAUNCHER command]):
# one CTest entry per binary; the binary runs on the database the
# environment names (SQLite in memory by default). A widget-free test links
# the database fixtures and a main without widgets; the others the whole
# test support and program. A LAUNCHER runs the binary (a display of its
# own). An exit status of 77, from the binary (testing_support::runAllTests)
# or the launcher, says that it did not run: CTest reports it as not run,
# never as passed; another entry that runs a test binary says the same.
function(selvage_test name)
  cmake_parse_arguments(ARG "WIDGET_FREE" "LAUNCHER" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  if(ARG_WIDGET_FREE)
    add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/DbTestMain.cpp)
    target_link_libraries(${name} PRIVATE selvage_testdb ${ARG_DEPENDS})
    selvage_target_defaults(${name} WIDGET_FREE)
  else()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE selvage_testsupport ${ARG_DEPENDS})
    selvage_target_defaults(${name})
  endif()
  selvage_thread_checked(${name})
  add_test(NAME ${name} COMMAND ${ARG_LAUNCHER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SELVAGE_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output"
    TIMEOUT ${SELVAGE_TEST_TIMEOUT} SKIP_RETURN_CODE 77)
endfunction()

# selvage_schema_files(out folder): the file of a folder that declares its
# tables (<Name>Schema.cpp and .h). It builds into selvage_schema
# (src/CMakeLists.txt), not into its subsystem's library, so that programs
# without widgets can create the database.
function(selvage_schema_files out folder)
  file(GLOB files CONFIGURE_DEPENDS ${folder}/*Schema.cpp ${folder}/*Schema.h)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# selvage_subsystem(name DEPENDS ... [RULES_DEPENDS ...]): the library of one
# src/ folder, built from every .cpp file in it (subfolders included) but its
# schema file, so adding a file needs no CMake edit. A folder with no other
# .cpp file yet (only its tables and header-only declarations) makes no
# library.
#
# A `rules/` subfolder holds the subsystem's plain classes that need no
# widgets (records, postings, queries): they build into a widget-free library
# of their own, name_rules, linking RULES_DEPENDS, which the subsystem's
# library links; programs without widgets (benchmarks, tools) link it alone.
function(selvage_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;RULES_DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  selvage_schema_files(schema ${CMAKE_CURRENT_SOURCE_DIR})
  if(schema)
    list(REMOVE_ITEM sources ${schema})
  endif()
  file(GLOB_RECURSE rules CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/rules/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/rules/*.h)
  if(rules)
    list(REMOVE_ITEM sources ${rules})
    selvage_library(${name}_rules WIDGET_FREE SOURCES ${rules} DEPENDS ${ARG_RULES_DEPENDS})
    list(APPEND ARG_DEPENDS ${name}_rules)
  endif()
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled)
    return()
  endif()
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  selvage_library(${name} SOURCES ${sources} ${resources} DEPENDS ${ARG_DEPENDS})
endfunction()

# selvage_test_folder([WIDGET_FREE] [DEPENDS ...]): one test binary per tests/
# folder, from every .cpp in it.
function(selvage_test_folder)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  selvage_test(test_${folder} SOURCES ${sources} ${ARGN})
endfunction()
