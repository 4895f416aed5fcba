# The code our programs run from their start to their main window, laid out
# together at the front of each program's and library's code.
#
# A start maps the pages of code it runs, and the kernel maps a file's pages
# in blocks of sixteen around each one touched: start-up functions spread
# over a program's whole code made the module programs map nearly all of it
# (kvooe 2.7 MB of its 4.8 MB, to run some 50 KB). cmake/start-order.txt
# lists those functions, as scripts/start-order records them from the start
# bench; product code is compiled a function to a section and its programs
# and shared libraries linked by lld, which lays the listed functions out
# first. A name the list holds that a binary lacks is passed over, so a
# stale list costs memory, never a build: run the script again after a
# change of what the programs do at start. Test programs and the benchmarks
# link as before. -DZARN_START_ORDER=OFF leaves the layout to the linker.

option(ZARN_START_ORDER "Lay out the code run at start together (needs lld)" ON)
set(ZARN_START_ORDER_FILE ${CMAKE_SOURCE_DIR}/cmake/start-order.txt)

# The link options that lay out the start-up code first: empty when the
# option is off, the list is missing or the compiler cannot link with lld.
function(zarn__start_order_link_options out)
  set(options "")
  if(ZARN_START_ORDER AND EXISTS ${ZARN_START_ORDER_FILE})
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=lld" ZARN_HAVE_LD_lld)
    if(ZARN_HAVE_LD_lld)
      set(options -fuse-ld=lld "-Wl,--symbol-ordering-file=${ZARN_START_ORDER_FILE}"
                  -Wl,--no-warn-symbol-ordering -Wl,-z,keep-text-section-prefix)
    endif()
  endif()
  set(${out} "${options}" PARENT_SCOPE)
endfunction()
