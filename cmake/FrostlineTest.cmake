include(GoogleTest)

# fl_test(NAME source... LIBS lib...) builds one GoogleTest binary and registers its cases.
# A parameterised case is named by its suite's name generator (Suite.Test/Name); CMake's own
# "pretty values" would append the printed parameter (or its bytes) to every name.
function(fl_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  add_executable(${name} ${T_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "FROSTLINE_CONTENT=${PROJECT_SOURCE_DIR}/content")
endfunction()
