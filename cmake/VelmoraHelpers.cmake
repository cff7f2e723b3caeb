# velmora_test(<name> SOURCES a.cpp ... LIBS lib ... [FILTER gtest-filter] [ISOLATED])
# One GoogleTest program, run offscreen; each of its test suites becomes a ctest entry (named after
# the suite), or with ISOLATED each test (named Suite.Test), for programs whose tests start the
# whole client and its process-wide services, which one process holds only once. FILTER leaves
# out the tests the program only runs in child processes of its own.
# Run one test alone with the program itself: bin/<name> --gtest_filter=Suite.Test
function(velmora_test name)
  cmake_parse_arguments(T "ISOLATED" "FILTER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if(T_ISOLATED)
    set(filter "")
    if(T_FILTER)
      set(filter TEST_FILTER ${T_FILTER})
    endif()
    # A property given to gtest_discover_tests keeps only its first value: each variable goes in
    # a property of its own (leak reports are off, as Qt keeps allocations until exit).
    gtest_discover_tests(${name} ${filter}
      DISCOVERY_TIMEOUT 120
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                 ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0"
                 TIMEOUT 300)
    return()
  endif()
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR} -D CTEST_FILE=${ctest_file}
            -D TEST_FILTER=${T_FILTER} -P ${PROJECT_SOURCE_DIR}/cmake/GroupTestsBySuite.cmake
    VERBATIM)
  # Until the program is built its suites are unknown: ctest then shows one entry that fails.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  file(WRITE ${include_file}
    "if(EXISTS [==[${ctest_file}]==])\n  include([==[${ctest_file}]==])\n"
    "else()\n  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# Every target defined under `folder` and its sub-folders, sub-folders first.
function(_velmora_targets_under out folder)
  get_property(children DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  set(all "")
  foreach(child IN LISTS children)
    _velmora_targets_under(below ${child})
    list(APPEND all ${below})
  endforeach()
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  list(APPEND all ${targets})
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# --- Batches ------------------------------------------------------------------------------------
# A file spends most of its compile in the headers it shares with its neighbours and in the
# template and inline code they instantiate, which every unit compiles and instruments again:
# compiled in batches of 8 (unity builds), a target parses and generates that a few times instead
# of once per file. Every library and program under `folder` is batched, but the precompiled
# headers' owners and targets that say for themselves whether they are batched.
function(velmora_batch_all folder)
  _velmora_targets_under(targets ${folder})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_property(decided TARGET ${target} PROPERTY UNITY_BUILD SET)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$"
       AND NOT target MATCHES "^velmora_pch_" AND NOT decided)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
  endforeach()
endfunction()

# velmora_bench(<name> SOURCES a.cpp ... LIBS lib ...): a Google Benchmark program, not run by ctest.
function(velmora_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
endfunction()

# Adds every sub-folder (but those named after EXCEPT) of the current folder that has a CMakeLists.txt.
function(velmora_add_subfolders)
  cmake_parse_arguments(S "" "" "EXCEPT" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(child IN_LIST S_EXCEPT)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# --- Precompiled headers ------------------------------------------------------------------------
# Four kinds: the standard library (core code), Qt's widgets (user-interface code), and each of
# them with GoogleTest for the test programs. One small owner target per kind compiles its header
# once; every other target reuses it (REUSE_FROM), which works because the whole tree shares one
# set of compiler flags: libraries reuse an object library's (-fPIC), programs a program's (-fPIE).
# velmora_precompile_all picks the kind of every target from its type and what it links.
set(VELMORA_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdint> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <span> <stdexcept> <string>
  <string_view> <thread> <utility> <vector>)
set(VELMORA_PCH_QT ${VELMORA_PCH_STD}
  <QAction> <QApplication> <QDialog> <QHBoxLayout> <QImage> <QKeyEvent> <QLabel> <QLineEdit> <QMdiArea>
  <QMdiSubWindow> <QMenu> <QMouseEvent> <QPainter> <QPointer> <QPushButton> <QString> <QTimer>
  <QVBoxLayout> <QWidget>)

function(_velmora_pch_owner kind)
  set(source ${CMAKE_BINARY_DIR}/pch/${kind}.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "// Compiles the ${kind} precompiled header once for the whole tree.\nint main() { return 0; }\n")
  endif()
  if(kind MATCHES "_exe$")
    add_executable(velmora_pch_${kind} EXCLUDE_FROM_ALL ${source})  # never linked: its header is the point
  else()
    add_library(velmora_pch_${kind} OBJECT ${source})
  endif()
  target_link_libraries(velmora_pch_${kind} PRIVATE ${ARGN})
  set(headers ${VELMORA_PCH_STD})
  if(kind MATCHES "qt")
    set(headers ${VELMORA_PCH_QT})
  endif()
  if(kind MATCHES "test")
    list(APPEND headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(velmora_pch_${kind} PRIVATE ${headers})
endfunction()

# Whether `target` links `pattern` (a regular expression of a library name), itself or through
# the public libraries of the project's own targets it links.
function(_velmora_links out target pattern)
  set(found FALSE)
  set(queue ${target})
  set(seen "")
  while(queue AND NOT found)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    set(libraries "")
    if(current STREQUAL target)
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND libraries ${direct})
      endif()
    endif()
    get_target_property(public ${current} INTERFACE_LINK_LIBRARIES)
    if(public)
      list(APPEND libraries ${public})
    endif()
    foreach(library IN LISTS libraries)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
      if(library MATCHES "${pattern}")
        set(found TRUE)
        break()
      endif()
      list(APPEND queue ${library})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every compiled target under `folder` (and its sub-folders) reuses the precompiled header of its
# kind, but those with flags of their own (the fuzz targets, the indicator engine).
function(velmora_precompile_all folder)
  _velmora_targets_under(targets ${folder})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$" OR target MATCHES "^(fuzz_|velmora_pch_)")
      continue()
    endif()
    _velmora_links(qt ${target} "^Qt6::")
    _velmora_links(test ${target} "^GTest::")
    set(kind std)
    if(qt)
      set(kind qt)
    endif()
    if(test)
      set(kind test_${kind})
    endif()
    if(type STREQUAL "EXECUTABLE")
      set(kind ${kind}_exe)
    endif()
    # A target with compile options of its own cannot use a header compiled without them; a
    # warning option changes nothing in the header.
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_property(shared DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
    list(FILTER options EXCLUDE REGEX "^-Wno-")
    list(FILTER shared EXCLUDE REGEX "^-Wno-")
    if(TARGET velmora_pch_${kind} AND "${options}" STREQUAL "${shared}")
      target_precompile_headers(${target} REUSE_FROM velmora_pch_${kind})
    endif()
  endforeach()
endfunction()

function(velmora_precompiled_headers)
  _velmora_pch_owner(std Threads::Threads)
  _velmora_pch_owner(qt Qt6::Widgets)
  _velmora_pch_owner(std_exe Threads::Threads)
  _velmora_pch_owner(qt_exe Qt6::Widgets)
  _velmora_pch_owner(test_std_exe GTest::gtest)
  _velmora_pch_owner(test_qt_exe Qt6::Widgets GTest::gtest)
  velmora_precompile_all(${PROJECT_SOURCE_DIR})
endfunction()

# corvane_pages(<library> <registration function>): a page folder of the fundamentals viewer
# announces its library and the function (in namespace corvane, taking a TFrameRegistry&) that
# registers its pages; libcorvane.so links the library and calls the function at initialisation.
function(corvane_pages library function)
  set_property(GLOBAL APPEND PROPERTY CORVANE_PAGE_LIBRARIES ${library})
  set_property(GLOBAL APPEND PROPERTY CORVANE_PAGE_REGISTRATIONS ${function})
endfunction()
