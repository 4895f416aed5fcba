# zarn_add_test(NAME SOURCES... LIBS ...)
# One GoogleTest program per folder; its cases are registered with CTest one by
# one so that ctest can run them in parallel. A program lists its cases when
# CTest first reads the tests after it was built, not as its link's last
# step: run the moment the linker returns, the listing now and then found the
# program still open for writing ("Text file busy") and failed the build.
function(zarn_add_test name)
  cmake_parse_arguments(ZT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  target_link_libraries(${name} PRIVATE ${ZT_LIBS} zarn_testsupport GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
