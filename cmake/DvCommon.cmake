# One interface target that every target of the project links: language level,
# warnings and the Qt defines.
add_library(dv_common INTERFACE)
target_compile_features(dv_common INTERFACE cxx_std_20)
target_compile_options(dv_common INTERFACE -Wall -Wextra)
target_compile_definitions(dv_common INTERFACE
  QT_NO_FOREACH
  QT_DISABLE_DEPRECATED_BEFORE=0x060400)

include(DvBuildSpeed)

# dv_add_test(<name> SOURCES <files...> [LIBS <targets...>])
# One Qt Test executable per test class, registered with CTest, run offscreen
# with a fixed locale and its own application data directory.
function(dv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE dv_common dvtestsupport Qt6::Test ${ARG_LIBS})
  # QTEST_MAIN writes the test's build folder into the program (for QFINDTESTDATA): dv_test_code
  # makes it ".", the folder ctest starts each test in.
  dv_test_code(${name} ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8;TZ=UTC;QT_LOGGING_RULES=qt.qpa.*=false"
    TIMEOUT 300)
endfunction()
