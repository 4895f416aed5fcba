# zarn_add_test(NAME SOURCES... LIBS ...)
# One GoogleTest program per folder; its cases are registered with CTest one by
# one so that ctest can run them in parallel.
function(zarn_add_test name)
  cmake_parse_arguments(ZT "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ZT_SOURCES})
  target_link_libraries(${name} PRIVATE ${ZT_LIBS} zarn_testsupport GTest::gtest GTest::gmock)
  # Before the listing below (build steps after a link run in this order).
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WaitRunnable.cmake
    VERBATIM)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
