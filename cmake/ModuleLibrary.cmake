# A module program's commands in a library of their own beside the program,
# loaded on its first command (zarn/base/ModuleLibrary.h).
#
# zarn_module_library(NAME PROGRAM SOURCES ... LIBS ...) makes the library
# lib<NAME>.so of SOURCES, which define its install (zarnModuleInstall),
# linked with LIBS, and the routine list <NAME>.list beside it, written from
# the library each time it links; PROGRAM depends on both. The program links
# none of LIBS: what it shares with the library (its main window) is a part
# of the kit, so one copy of it serves both.
function(zarn_module_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM" "SOURCES;LIBS")
  add_library(${name} MODULE ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} zarn_baseshell)
  # Its calls of its own functions need no search through the program's
  # libraries: no other copy of them is in the process.
  target_link_options(${name} PRIVATE LINKER:-Bsymbolic-functions)
  set(list ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${name}.list)
  add_custom_command(OUTPUT ${list}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:zarn-routinelist> ${list} $<TARGET_FILE:${name}>
    DEPENDS zarn-routinelist ${name}
    COMMENT "Writing the routine list of lib${name}.so"
    VERBATIM)
  add_custom_target(${name}List ALL DEPENDS ${list})
  add_dependencies(${arg_PROGRAM} ${name}List)
endfunction()
