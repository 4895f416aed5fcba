# How our shared libraries bind calls to their own functions, applied once
# every folder has been read (after cmake/LinkMap.cmake, whose walk over the
# targets it shares).
#
# A shared library that a program or another library links, and so loads at
# the program's start, binds the calls to its own functions inside itself
# (-Bsymbolic-functions): such a call needs no symbol search at load or at
# its first call, and a virtual table's slot of one is set without one, so a
# start relocates less and reads fewer pages of every library's symbol
# tables. No program defines a function of these libraries again, so nothing
# binds otherwise than before. Data (the prompter, the schema registry, a
# function's static variables) stays one copy per process, bound as before.
# A library that nothing links is loaded on demand (the posting library, its
# stand-ins and probes): it holds copies of code the programs hold too, and
# keeps binding its calls to the program's copy.

function(zarn_bind_library_functions)
  zarn__collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(linked "")
  foreach(t ${targets})
    get_target_property(links ${t} LINK_LIBRARIES)
    if(links)
      list(APPEND linked ${links})
    endif()
  endforeach()
  foreach(t ${targets})
    get_target_property(kind ${t} TYPE)
    if(kind STREQUAL "SHARED_LIBRARY" AND t IN_LIST linked)
      target_link_options(${t} PRIVATE LINKER:-Bsymbolic-functions)
    endif()
  endforeach()
endfunction()

zarn_bind_library_functions()
