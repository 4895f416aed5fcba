# The kit's parts linked through the kit's one shared library, applied once
# every folder has been read and the link map written (the map keeps the
# links as the folders declare them, parts named, for the link rules).
#
# A part is an OBJECT library that zarn_kit links (kit/CMakeLists.txt). CMake
# adds an OBJECT library's objects to every target that links it directly, so
# each target of ours that names a part would carry its own copy of the
# part's code and globals. Here every such link, direct or passed on by a
# library's usage requirements, goes instead to the part's stand-in
# `zarn_kit.<part>`: an INTERFACE library that links zarn_kit and carries the
# part's include folders, definitions and options, and the stand-ins of the
# parts and the other libraries the part links PUBLIC. What a part links
# PRIVATE (SQLite, the on-demand loader) stays the kit's own, as a shared
# library's did. A link to a part in any other form stops the configure.

# `entry` of a link list with the parts in `parts` replaced by their
# stand-ins; `where` names the list for the error.
function(zarn__kit_entry entry parts where out)
  if(entry IN_LIST parts)
    set(${out} zarn_kit.${entry} PARENT_SCOPE)
    return()
  endif()
  if(entry MATCHES "^\\$<LINK_ONLY:([^<>$]+)>$" AND CMAKE_MATCH_1 IN_LIST parts)
    set(${out} "$<LINK_ONLY:zarn_kit.${CMAKE_MATCH_1}>" PARENT_SCOPE)
    return()
  endif()
  foreach(p ${parts})
    if(entry MATCHES "(^|[^A-Za-z0-9_.])${p}([^A-Za-z0-9_.]|$)")
      message(FATAL_ERROR "${where} names the kit's part ${p} in a form the kit cannot link through its library: ${entry}")
    endif()
  endforeach()
  set(${out} "${entry}" PARENT_SCOPE)
endfunction()

# The link list `property` of `target` with its parts replaced.
function(zarn__kit_relink target property parts)
  get_target_property(links ${target} ${property})
  if(NOT links)
    return()
  endif()
  set(relinked "")
  foreach(l IN LISTS links)
    zarn__kit_entry("${l}" "${parts}" "${property} of ${target}" l)
    list(APPEND relinked "${l}")
  endforeach()
  if(NOT relinked STREQUAL links)
    set_property(TARGET ${target} PROPERTY ${property} "${relinked}")
  endif()
endfunction()

function(zarn_link_kit_once)
  get_target_property(parts zarn_kit LINK_LIBRARIES)
  foreach(p ${parts})
    get_target_property(kind ${p} TYPE)
    if(NOT kind STREQUAL "OBJECT_LIBRARY")
      message(FATAL_ERROR "zarn_kit links ${p}, a ${kind}: the kit gathers OBJECT libraries only")
    endif()
  endforeach()

  foreach(p ${parts})
    add_library(zarn_kit.${p} INTERFACE)
    foreach(prop INCLUDE_DIRECTORIES SYSTEM_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
                 COMPILE_FEATURES PRECOMPILE_HEADERS LINK_OPTIONS LINK_DIRECTORIES POSITION_INDEPENDENT_CODE)
      get_target_property(value ${p} INTERFACE_${prop})
      if(value)
        set_property(TARGET zarn_kit.${p} PROPERTY INTERFACE_${prop} "${value}")
      endif()
    endforeach()
    get_target_property(links ${p} INTERFACE_LINK_LIBRARIES)
    set(public zarn_kit)
    foreach(l IN LISTS links)
      # The part's PRIVATE links: the kit's own.
      if(l MATCHES "^\\$<LINK_ONLY:")
        continue()
      endif()
      zarn__kit_entry("${l}" "${parts}" "INTERFACE_LINK_LIBRARIES of ${p}" l)
      list(APPEND public "${l}")
    endforeach()
    set_property(TARGET zarn_kit.${p} PROPERTY INTERFACE_LINK_LIBRARIES "${public}")
  endforeach()

  zarn__collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    if(t IN_LIST parts OR t STREQUAL "zarn_kit" OR t MATCHES "^zarn_kit\\.")
      continue()
    endif()
    get_target_property(kind ${t} TYPE)
    if(NOT kind STREQUAL "INTERFACE_LIBRARY")
      zarn__kit_relink(${t} LINK_LIBRARIES "${parts}")
    endif()
    zarn__kit_relink(${t} INTERFACE_LINK_LIBRARIES "${parts}")
  endforeach()

  # Our other programs and libraries, for the test that none of them carries
  # a copy of the kit (cmake/tests/KitCopiesTest.sh).
  set(binaries "")
  foreach(t ${targets})
    get_target_property(kind ${t} TYPE)
    if(kind MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$" AND NOT t STREQUAL "zarn_kit")
      string(APPEND binaries "$<TARGET_FILE:${t}>\n")
    endif()
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/kit-binaries.txt CONTENT "${binaries}")
endfunction()

zarn_link_kit_once()
