# cmake -DPROGRAM=<path> -P WaitRunnable.cmake
# Waits until a program just linked can be started. On a loaded machine the
# kernel can still count the linker's write for a moment ("Text file busy"),
# and the test listing that runs the program next would fail the build. The
# dynamic loader's trace mode starts the program without running any of it.
foreach(attempt RANGE 1 50)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LD_TRACE_LOADED_OBJECTS=1 "${PROGRAM}"
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(rc EQUAL 0)
    return()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E sleep 0.2)
endforeach()
# The listing that follows says why the program cannot start.
