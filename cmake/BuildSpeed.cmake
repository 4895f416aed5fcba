# Build speed, applied in one place once every folder has been read (after
# cmake/LinkMap.cmake, whose walk over the targets it shares):
#
# - Precompiled headers. Two carrier targets compile the Qt and standard
#   headers nearly every file includes, once per build: zarn_pch for product
#   code and zarn_pch_tests (the same plus GoogleTest) for test programs. Every
#   other C++ target that links Qt Widgets reuses one of them (REUSE_FROM), so
#   no target pays for its own. GCC drops a precompiled header silently when a
#   target's macros or code-generation flags differ from the carrier's, so
#   -Winvalid-pch makes such a drop show in the build log.
# - Unity builds for the areas listed in ZARN_UNITY_AREAS: each target there
#   compiles its files ZARN_UNITY_BATCH at a time as one translation unit.
#   At 32 all but three targets are one unit: each unit more loads the
#   precompiled header and parses the target's shared headers again, which
#   cost the targets of more than 16 files about 6% of their compile at 16
#   (64 does no better, and a change to one file recompiles twice as many).
#   Files whose file-local names clash with a neighbour's stay out
#   (ZARN_UNITY_SKIP). -DZARN_UNITY=OFF builds every area file by file, to
#   check that an area's tests pass both ways before it joins the list.
# - A unity target's moc output joins its last unity unit instead of being
#   compiled on its own: the generated file is mostly small, and compiling it
#   apart costs a load of the precompiled header per target (about a
#   hundred of them).
# - zarn-run: the programs and on-demand libraries ./run starts, without the
#   test programs, their helpers and the benchmarks.
# - Test code compiles quickly: every target that compiles against
#   GoogleTest outside bench/ (test programs, their fixtures, the test support
#   library) is built with ZARN_TEST_COMPILE_OPTIONS, without optimisation and
#   with line tables only, which halves what its files cost to compile.
#   -DZARN_QUICK_TESTS=OFF builds the tests as the product.
# - Product code compiles at ZARN_PRODUCT_OPTIMISATION (-O1): it costs about
#   a quarter less to compile than the build type's -O2, and most of the
#   programs' work is the database's: the report and posting benches'
#   figures against their floors stay within their spread at -O2, the
#   document totals (all C++) come out about 5% slower. The benchmarks' own
#   code (the floors) keeps the build type's optimisation.
#   -DZARN_PRODUCT_OPTIMISATION= keeps the build type's. At -O1 the code
#   keeps -O2's placing of what runs only at start (-freorder-functions):
#   each file's static set-up (table declarations, menu maps, registrations)
#   goes to one section, which the linker keeps together (see the linker
#   below), so a start reads those few pages instead of a 64 KiB block of
#   code in nearly every file of a program or library (about 1 MB less
#   resident memory at a module program's start).
# - Product code and the benchmarks carry line tables only (-g1): a crash's
#   backtrace still names every function, file and line, and the compile
#   costs about a third less than with full debug information (locals and
#   types), which a backtrace does not need. -DZARN_LINE_TABLES=OFF keeps the
#   build type's full debug information.
# - No moc step for a target none of whose files declares a Qt meta-object
#   (zarn__needs_moc): its generated moc file would be empty, yet still cost
#   a compile against the precompiled header and a scan of its own.
# - moc runs without the compiler's own include folders (zarn__moc_wrapper):
#   AUTOMOC hands it every folder the compiler searches, so moc read the
#   whole standard library each Qt header includes, which changes nothing it
#   writes (moc skips an include it cannot find) and was more than half of
#   its time. A target's own and Qt's folders stay.
# - The test printers (testsupport/include/zarn/test/Printers.h) head every
#   file that compiles against GoogleTest: through the test precompiled
#   header, or put first on its own where a target has none.
# - The fastest linker at hand (mold, else lld, else the compiler's own),
#   for every program and shared library; -DZARN_LINKER=<name> picks one
#   ("default" for the compiler's own).
# - Debug information in split files (-gsplit-dwarf): each object's goes to a
#   .dwo beside it and the linker never copies it, so the ~200 programs that
#   link the same libraries neither carry nor relink it (a test program was
#   over 100 MB, nine tenths debug information). Debuggers read the .dwo
#   files from the build tree. -DZARN_SPLIT_DWARF=OFF keeps it in the objects.
# - GCC collects its own garbage later (ZARN_COMPILER_HEAP): by default it
#   sweeps its heap once it passes 128 MB, which nearly every file passes
#   once it has loaded a 180-200 MB precompiled header, and the sweeps were
#   a tenth of a large unit's compile. From 512 MB most files never sweep:
#   a cold build costs about 5% less CPU for 50-150 MB more memory per
#   compile. The code produced is the same. -DZARN_COMPILER_HEAP= keeps
#   GCC's own threshold.
# - Product code and the benchmarks keep each inline function to the program
#   or library that compiles it (-fvisibility-inlines-hidden): their symbol
#   tables no longer list every inline function and template they
#   instantiate, and a virtual table's slot of one is set at load without a
#   symbol search. A function's static variables stay one per process. Test
#   code, with its own precompiled header, compiles as before.

option(ZARN_PCH "Precompile the common Qt and standard headers" ON)
option(ZARN_UNITY "Unity build for the areas whose tests pass built both ways" ON)
set(ZARN_UNITY_BATCH 32 CACHE STRING "Files per unity unit")
option(ZARN_QUICK_TESTS "Compile test code without optimisation and with line tables only" ON)
set(ZARN_TEST_COMPILE_OPTIONS -O0 -g1)
option(ZARN_LINE_TABLES "Compile product code with line tables as its only debug information" ON)
set(ZARN_PRODUCT_COMPILE_OPTIONS -g1)
set(ZARN_PRODUCT_OPTIMISATION -O1 CACHE STRING "Optimisation of product code in place of the build type's (empty: the build type's); the benchmarks keep the build type's")
set(ZARN_PRODUCT_VISIBILITY -fvisibility-inlines-hidden)
option(ZARN_SPLIT_DWARF "Keep debug information in .dwo files beside the objects" ON)
set(ZARN_TEST_PRINTERS ${CMAKE_SOURCE_DIR}/testsupport/include/zarn/test/Printers.h)
set(ZARN_LINKER "auto" CACHE STRING "Linker for programs and shared libraries: auto, mold, lld, gold, bfd or default")
set(ZARN_COMPILER_HEAP 524288 CACHE STRING "KiB of heap GCC allocates before its first garbage collection (empty: its own default)")
set(ZARN_HEAP_OPTIONS "")
if(ZARN_COMPILER_HEAP AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(ZARN_HEAP_OPTIONS --param=ggc-min-heapsize=${ZARN_COMPILER_HEAP})
endif()

# Areas built as unity builds; an area is a folder below the source root, and
# a target belongs to the longest area that holds its folder.
set(ZARN_UNITY_AREAS
  .
  platform/db platform/ui platform/sheets testsupport
  common base picklists reportcontrols reports layout charts sqlstatements orders posting oe launcher cm scheduling
  ip ap ar ledgers ad tools jc gl sd serverprocs rp platform/docx platform/package
  bench cmake/tests
)

# Files kept out of the unity build, each with its reason.
set(ZARN_UNITY_SKIP
  platform/db/tests/TransactionTest.cpp  # Case, ids: also in platform/db/tests/SqlTranslatorTest.cpp
  picklists/tests_master/MasterData.cpp  # find, rows, shown: also in picklists/tests/PickBaseTest.cpp
  picklists/tests_master/MasterCallsTest.cpp  # Call, Case, Cases, Factory, FormCase, Forms, intoList, make: also in picklists/tests/PickCallsTest.cpp
  picklists/tests_master/MasterBehaviourTest.cpp  # rows(): MasterData.h's and PickBaseTest.cpp's file-local one are ambiguous
  testsupport/TestMain.cpp  # its main() must stay an object of its own: bench programs link the test datasets without it
  gl/cashrec/ChkRecWindow.cpp  # its window's list holds its file-local model, which a unit of several files refuses
)

# Targets kept out of the unity build whole, each with its reason.
set(ZARN_UNITY_SKIP_TARGETS
)

# Targets kept out of the precompiled headers, each with its reason.
set(ZARN_PCH_SKIP
)

set(ZARN_PCH_HEADERS
  <algorithm> <functional> <memory> <optional> <vector> <map> <stdexcept>
  <QString> <QStringList> <QList> <QHash> <QVariant> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo>
  <QRegularExpression> <QCoreApplication> <QObject> <QPointer> <QTimer>
  <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QCheckBox> <QComboBox>
  <QGroupBox> <QRadioButton> <QVBoxLayout> <QHBoxLayout> <QFormLayout> <QGridLayout> <QHeaderView>
  <QKeyEvent> <QAction> <QPainter>
)

# Whether a target compiles against an imported target (Qt6::Widgets,
# GTest::gtest): linked directly, or passed on by the usage requirements of the
# targets it links.
function(zarn__uses target wanted out)
  set(seen "")
  get_target_property(todo ${target} LINK_LIBRARIES)
  if(NOT todo)
    set(todo "")
  endif()
  set(found OFF)
  while(todo)
    list(POP_FRONT todo t)
    if(t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL wanted)
      set(found ON)
      break()
    endif()
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(imported ${t} IMPORTED)
    if(imported)
      continue()
    endif()
    get_target_property(links ${t} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
      continue()  # a trailing links-NOTFOUND would end the walk early
    endif()
    foreach(l ${links})
      # Link-only entries and other generator expressions add no headers.
      if(NOT l MATCHES "^\\$<")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Whether AUTOMOC would find anything to run moc on in `target`: a Qt
# meta-object macro in one of its listed files, or in a header beside one of
# its source files that shares the source's name (the header AUTOMOC scans
# with it).
function(zarn__needs_moc target out)
  get_target_property(srcdir ${target} SOURCE_DIR)
  get_target_property(sources ${target} SOURCES)
  set(files "")
  foreach(src ${sources})
    if(src MATCHES "^\\$<")
      set(${out} ON PARENT_SCOPE)  # a generator expression: cannot tell
      return()
    endif()
    get_filename_component(path "${src}" ABSOLUTE BASE_DIR "${srcdir}")
    list(APPEND files "${path}")
    if(path MATCHES "\\.(cpp|cc|cxx)$")
      get_filename_component(stem "${path}" NAME_WLE)
      get_filename_component(here "${path}" DIRECTORY)
      foreach(ext h hpp hxx hh)
        list(APPEND files "${here}/${stem}.${ext}" "${here}/${stem}_p.${ext}")
      endforeach()
    endif()
  endforeach()
  foreach(f ${files})
    if(EXISTS "${f}" AND NOT IS_DIRECTORY "${f}")
      file(STRINGS "${f}" hits REGEX "Q_(OBJECT|GADGET|NAMESPACE|PLUGIN_METADATA)|#include +[\"<][^\">]*\\.moc[\">]|moc_[^ ]*\\.cpp")
      if(hits)
        set(${out} ON PARENT_SCOPE)
        return()
      endif()
    elseif(NOT EXISTS "${f}" AND NOT f MATCHES "\\.(h|hpp|hxx|hh)$")
      set(${out} ON PARENT_SCOPE)  # a generated source: cannot tell yet
      return()
    endif()
  endforeach()
  set(${out} OFF PARENT_SCOPE)
endfunction()

function(zarn__area_of dir out)
  set(best "")
  set(bestlen -1)
  foreach(area ${ARGN})
    if(area STREQUAL ".")
      set(len 0)
      set(holds ON)
    else()
      string(LENGTH "${area}" len)
      if(dir STREQUAL area OR dir MATCHES "^${area}/")
        set(holds ON)
      else()
        set(holds OFF)
      endif()
    endif()
    if(holds AND len GREATER bestlen)
      set(best ${area})
      set(bestlen ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The -fuse-ld option of the linker ZARN_LINKER names (auto: the first of
# mold and lld the compiler can use); empty for the compiler's own.
function(zarn__linker_option out)
  include(CheckLinkerFlag)
  if(ZARN_LINKER STREQUAL "auto")
    set(candidates mold lld)
  elseif(ZARN_LINKER STREQUAL "default")
    set(candidates "")
  else()
    set(candidates ${ZARN_LINKER})
  endif()
  set(chosen "")
  foreach(ld ${candidates})
    check_linker_flag(CXX "-fuse-ld=${ld}" ZARN_HAVE_LD_${ld})
    if(ZARN_HAVE_LD_${ld})
      set(chosen "-fuse-ld=${ld}")
      if(ld STREQUAL "mold")
        # mold's forked helper can still hold the program open for writing
        # when the link returns, and the test listing that runs the program
        # next then fails with "Text file busy".
        list(APPEND chosen "-Wl,--no-fork")
      endif()
      break()
    elseif(NOT ZARN_LINKER STREQUAL "auto")
      message(FATAL_ERROR "ZARN_LINKER=${ZARN_LINKER}: the compiler cannot link with it")
    endif()
  endforeach()
  # The code run only at start (.text.startup) kept together in the output,
  # as the compiler's own linker does by default and mold and lld only when
  # asked.
  set(CMAKE_REQUIRED_LINK_OPTIONS ${chosen})
  check_linker_flag(CXX "-Wl,-z,keep-text-section-prefix" ZARN_HAVE_TEXT_PREFIX)
  if(ZARN_HAVE_TEXT_PREFIX)
    list(APPEND chosen "-Wl,-z,keep-text-section-prefix")
  endif()
  set(${out} "${chosen}" PARENT_SCOPE)
endfunction()

# A program in the build folder that runs Qt's moc with the arguments it is
# given, less the compiler's implicit include folders; `out` names it, empty
# when moc is not known.
function(zarn__moc_wrapper out)
  set(${out} "" PARENT_SCOPE)
  if(NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(moc Qt6::moc IMPORTED_LOCATION)
  if(NOT moc)
    return()
  endif()
  set(drop "")
  foreach(dir ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})
    list(APPEND drop "'-I${dir}'")
  endforeach()
  if(NOT drop)
    return()
  endif()
  list(JOIN drop "|" drop)
  set(wrapper ${CMAKE_BINARY_DIR}/zarn_moc/moc)
  file(CONFIGURE OUTPUT ${wrapper}.in CONTENT "#!/bin/sh
# Qt's moc without the compiler's own include folders (cmake/BuildSpeed.cmake).
for a do
  shift
  case \"$a\" in
    ${drop}) ;;
    *) set -- \"$@\" \"$a\" ;;
  esac
done
exec '${moc}' \"$@\"
" @ONLY)
  file(COPY_FILE ${wrapper}.in ${wrapper} ONLY_IF_DIFFERENT)
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${out} ${wrapper} PARENT_SCOPE)
endfunction()

# The moc output of a unity target compiled within its unity units: AUTOMOC's
# own compilation file stays a header, and a source of the target's includes
# it (it exists once AUTOMOC has run, which every compile of the target
# waits for).
function(zarn__fold_moc target)
  get_target_property(automoc ${target} AUTOMOC)
  get_target_property(autogen ${target} AUTOGEN_BUILD_DIR)
  if(NOT automoc OR autogen)
    return()
  endif()
  get_target_property(bindir ${target} BINARY_DIR)
  set(mocs ${bindir}/${target}_autogen/mocs_compilation.cpp)
  set_source_files_properties(${mocs} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  set(carrier ${CMAKE_BINARY_DIR}/zarn_mocs/${target}.cpp)
  file(CONFIGURE OUTPUT ${carrier} CONTENT "#include \"${mocs}\"\n")
  target_sources(${target} PRIVATE ${carrier})
endfunction()

function(zarn_apply_build_speed)
  # Every target of ours (the walk of cmake/LinkMap.cmake).
  zarn__collect_targets(${CMAKE_SOURCE_DIR} targets)
  zarn__start_order_link_options(start_order_linker)

  if(ZARN_PCH)
    file(WRITE ${CMAKE_BINARY_DIR}/zarn_pch.cpp.in "// Carrier of the shared precompiled headers.\n")
    configure_file(${CMAKE_BINARY_DIR}/zarn_pch.cpp.in ${CMAKE_BINARY_DIR}/zarn_pch.cpp COPYONLY)
    add_library(zarn_pch OBJECT ${CMAKE_BINARY_DIR}/zarn_pch.cpp)
    target_link_libraries(zarn_pch PRIVATE Qt6::Widgets)
    target_precompile_headers(zarn_pch PRIVATE ${ZARN_PCH_HEADERS})
    add_library(zarn_pch_tests OBJECT ${CMAKE_BINARY_DIR}/zarn_pch.cpp)
    target_link_libraries(zarn_pch_tests PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
    target_precompile_headers(zarn_pch_tests PRIVATE ${ZARN_PCH_HEADERS} <gtest/gtest.h> ${ZARN_TEST_PRINTERS})
    if(ZARN_QUICK_TESTS)
      target_compile_options(zarn_pch_tests PRIVATE ${ZARN_TEST_COMPILE_OPTIONS})
    endif()
    if(ZARN_LINE_TABLES)
      target_compile_options(zarn_pch PRIVATE ${ZARN_PRODUCT_COMPILE_OPTIONS})
    endif()
    target_compile_options(zarn_pch PRIVATE ${ZARN_PRODUCT_VISIBILITY})
    if(start_order_linker)
      target_compile_options(zarn_pch PRIVATE -ffunction-sections)
    endif()
    foreach(carrier zarn_pch zarn_pch_tests)
      target_compile_options(${carrier} PRIVATE -Winvalid-pch ${ZARN_HEAP_OPTIONS})
      if(ZARN_SPLIT_DWARF)
        target_compile_options(${carrier} PRIVATE -gsplit-dwarf)
      endif()
      set_target_properties(${carrier} PROPERTIES AUTOMOC OFF)
    endforeach()
  endif()

  # ccache caches files compiled with a precompiled header only when told to
  # overlook the header's build time and macros, which the header's own hash
  # already covers. The header itself is cached too, so a fresh worktree gets
  # the same bytes back and its files still hit the cache.
  set(launcher "")
  if(ZARN_PCH AND CCACHE_PROGRAM)
    set(launcher /usr/bin/env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
                 ${CCACHE_PROGRAM})
    set_target_properties(zarn_pch zarn_pch_tests PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
  endif()

  zarn__linker_option(linker)
  zarn__moc_wrapper(moc_wrapper)

  set(run_targets "")
  foreach(t ${targets})
    get_target_property(kind ${t} TYPE)
    if(NOT kind MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(srcdir ${t} SOURCE_DIR)
    file(RELATIVE_PATH dir ${CMAKE_SOURCE_DIR} ${srcdir})
    if(dir STREQUAL "")
      set(dir ".")
    endif()
    set(is_test OFF)
    if(dir MATCHES "(^|/)tests(_[a-z]+)?(/|$)")
      set(is_test ON)
    endif()

    # What ./run starts: every program and shared library outside the test
    # folders and bench/.
    if(NOT is_test AND NOT dir MATCHES "^bench(/|$)"
       AND kind MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      list(APPEND run_targets ${t})
    endif()

    get_target_property(automoc ${t} AUTOMOC)
    if(automoc)
      zarn__needs_moc(${t} moc)
      if(NOT moc)
        set_target_properties(${t} PROPERTIES AUTOMOC OFF)
      elseif(moc_wrapper)
        set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${moc_wrapper})
      endif()
    endif()

    target_compile_options(${t} PRIVATE ${ZARN_HEAP_OPTIONS})
    if(ZARN_SPLIT_DWARF)
      target_compile_options(${t} PRIVATE -gsplit-dwarf)
    endif()
    set(product OFF)
    if(NOT is_test AND NOT dir MATCHES "^bench(/|$)")
      set(product ON)
    endif()
    if(product AND start_order_linker)
      target_compile_options(${t} PRIVATE -ffunction-sections)
    endif()
    if(product AND start_order_linker AND kind MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      target_link_options(${t} PRIVATE ${start_order_linker})
      set_property(TARGET ${t} APPEND PROPERTY LINK_DEPENDS ${ZARN_START_ORDER_FILE})
    elseif(linker AND kind MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      target_link_options(${t} PRIVATE ${linker})
    endif()

    # Test code: what compiles against GoogleTest, the benchmarks aside.
    zarn__uses(${t} GTest::gtest gtest)
    set(test_code OFF)
    if(gtest AND NOT dir MATCHES "^bench(/|$)")
      set(test_code ON)
      if(ZARN_QUICK_TESTS)
        target_compile_options(${t} PRIVATE ${ZARN_TEST_COMPILE_OPTIONS})
      endif()
    elseif(ZARN_LINE_TABLES)
      target_compile_options(${t} PRIVATE ${ZARN_PRODUCT_COMPILE_OPTIONS})
    endif()
    if(NOT test_code)
      target_compile_options(${t} PRIVATE ${ZARN_PRODUCT_VISIBILITY})
    endif()
    if(NOT test_code AND NOT dir MATCHES "^bench(/|$)" AND ZARN_PRODUCT_OPTIMISATION)
      # A target may ask for its own level (ZARN_OPTIMISATION), given last.
      get_target_property(own_level ${t} ZARN_OPTIMISATION)
      if(NOT own_level)
        set(own_level "")
      endif()
      target_compile_options(${t} PRIVATE ${ZARN_PRODUCT_OPTIMISATION} -freorder-functions ${own_level})
    endif()

    set(printers_in_pch OFF)
    if(ZARN_PCH AND NOT t IN_LIST ZARN_PCH_SKIP)
      get_target_property(visibility ${t} CXX_VISIBILITY_PRESET)
      zarn__uses(${t} Qt6::Widgets widgets)
      if(widgets AND NOT visibility)
        target_compile_options(${t} PRIVATE -Winvalid-pch)
        if(launcher)
          set_target_properties(${t} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
        endif()
        if(test_code)
          target_precompile_headers(${t} REUSE_FROM zarn_pch_tests)
          set(printers_in_pch ON)
        else()
          target_precompile_headers(${t} REUSE_FROM zarn_pch)
        endif()
      endif()
    endif()
    if(test_code AND NOT printers_in_pch)
      target_compile_options(${t} PRIVATE "SHELL:-include ${ZARN_TEST_PRINTERS}")
    endif()

    if(ZARN_UNITY)
      zarn__area_of("${dir}" area ${ZARN_UNITY_AREAS})
      if(NOT area STREQUAL "" AND NOT (area STREQUAL "." AND NOT dir STREQUAL ".")
         AND NOT t IN_LIST ZARN_UNITY_SKIP_TARGETS)
        set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZARN_UNITY_BATCH})
        zarn__fold_moc(${t})
      endif()
    endif()
  endforeach()

  foreach(f ${ZARN_UNITY_SKIP})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${f} TARGET_DIRECTORY ${targets}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()

  add_custom_target(zarn-run DEPENDS ${run_targets})
endfunction()

zarn_apply_build_speed()
