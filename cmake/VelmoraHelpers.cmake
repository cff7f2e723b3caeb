# velmora_test(<name> SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest program; each TEST becomes its own ctest entry, run offscreen.
function(velmora_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  # A property given to gtest_discover_tests keeps only its first value: each variable goes in a
  # property of its own (leak reports are off, as Qt keeps allocations until exit).
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 120
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0"
               TIMEOUT 300)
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

# corvane_pages(<library> <registration function>): a page folder of the fundamentals viewer
# announces its library and the function (in namespace corvane, taking a TFrameRegistry&) that
# registers its pages; libcorvane.so links the library and calls the function at initialisation.
function(corvane_pages library function)
  set_property(GLOBAL APPEND PROPERTY CORVANE_PAGE_LIBRARIES ${library})
  set_property(GLOBAL APPEND PROPERTY CORVANE_PAGE_REGISTRATIONS ${function})
endfunction()
