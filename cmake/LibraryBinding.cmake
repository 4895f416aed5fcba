# How our shared libraries bind calls to their own functions, applied once
# every folder has been read (after cmake/LinkMap.cmake, whose walk over the
# targets it shares).
#
# A shared library that a program or another library links, and so loads at
# the program's start, binds the calls to its own functions inside itself
# (-Bsymbolic-functions): such a call needs no symbol search at load or at
# its first call, and a virtual table's slot of one is set without one, so a
# start relocates less and reads fewer pages of every library's symbol
# tables. Data (the prompter, the schema registry, an inline function's
# static variables) stays one copy per process, bound as before. A function
# that is not inline and is built into two of these libraries binds to each
# library's own copy, statics and all: the static on-demand loader is such
# code (in the kit's library and in the test programs that link it too),
# and it keeps no statics, so its copies cannot differ. No module program
# links it.
# A library that nothing links is loaded on demand (the posting library, its
# stand-ins and probes): it is left as it was. The posting library keeps
# what it takes from our static libraries to itself, hidden and not
# exported, so its calls bind to its own copies, not to the program's.

function(zarn_bind_library_functions)
  zarn__collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(linked "")
  foreach(t ${targets})
    # The kit's library is linked through its parts' stand-ins, INTERFACE
    # libraries (cmake/Kit.cmake).
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${t} ${prop})
      if(links)
        list(APPEND linked ${links})
      endif()
    endforeach()
  endforeach()
  foreach(t ${targets})
    get_target_property(kind ${t} TYPE)
    if(kind STREQUAL "SHARED_LIBRARY" AND t IN_LIST linked)
      target_link_options(${t} PRIVATE LINKER:-Bsymbolic-functions)
    endif()
  endforeach()
endfunction()

zarn_bind_library_functions()
