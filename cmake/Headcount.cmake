# hc_module(NAME DEPS...): one static library per subsystem folder, sources found by glob so that
# adding a file needs no edit here (CONFIGURE_DEPENDS re-globs on every build).
function(hc_module name)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  if(NOT _srcs)
    set(_srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(hc_${name} STATIC ${_srcs})
  target_include_directories(hc_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(hc_${name} PUBLIC ${ARGN})
endfunction()

# hc_tests(MODULE LIBS...): one test executable per folder of tests/, registered with ctest.
function(hc_tests name)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${name}_tests ${_srcs})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARGN} hc_testsupport GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}_tests
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "HC_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()
