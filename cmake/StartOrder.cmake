# The code our programs run from their start to their main window, laid out
# together at the front of each program's and library's code.
#
# A start maps the pages of code it runs, and the kernel maps a file's pages
# in blocks of sixteen around each one touched: start-up functions spread
# over a program's whole code made the module programs map nearly all of it
# (kvooe 2.7 MB of its 4.8 MB, to run some 50 KB). cmake/start-order.txt
# lists those functions, as scripts/start-order records them from the start
# bench; product code is compiled a function to a section and its programs
# and shared libraries linked by lld (lld 16 when present, which also packs
# their relative relocations), which lays the listed functions out first. A name the list holds that a binary lacks is passed over, so a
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
    # lld 16 also packs the relative relocations (DT_RELR, which glibc 2.36
    # reads): a few bits an address where the loader read 24 bytes, about
    # 0.2 MB less to map and read at every start of a module program.
    find_program(ZARN_LLD16 ld.lld PATHS /usr/lib/llvm-16/bin NO_DEFAULT_PATH)
    set(packed "")
    if(ZARN_LLD16)
      get_filename_component(lld16_dir ${ZARN_LLD16} DIRECTORY)
      check_linker_flag(CXX "-B${lld16_dir};-fuse-ld=lld;-Wl,-z,pack-relative-relocs" ZARN_HAVE_LD_lld_relr)
      if(ZARN_HAVE_LD_lld_relr)
        set(packed -B${lld16_dir} -Wl,-z,pack-relative-relocs)
      endif()
    endif()
    check_linker_flag(CXX "-fuse-ld=lld" ZARN_HAVE_LD_lld)
    if(ZARN_HAVE_LD_lld OR packed)
      set(options ${packed} -fuse-ld=lld "-Wl,--symbol-ordering-file=${ZARN_START_ORDER_FILE}"
                  -Wl,--no-warn-symbol-ordering -Wl,-z,keep-text-section-prefix)
    endif()
  endif()
  set(${out} "${options}" PARENT_SCOPE)
endfunction()
