# vuruz_layering_manifest(<output> [TESTS <folder>] [BELOW <folders>...] [CORE <folders>...]
#                         [MANAGED_API <folders>...])
# Writes what the layering check (Tools/LayeringCheck) holds every include to: for each target of the
# project, its folder, the file names it claims there, its sources and every project target it links,
# directly or through the interfaces of what it links, and apart from those the ones it names itself.
# TESTS names the folder that mirrors the tree with the tests of each library. The members of the
# core link group, the one cycle of links the check accepts, are the global property
# VURUZ_CORE_LINK_GROUP. The targets of the BELOW folders include no file of another project folder
# but those of the CORE folders; the managed images among them (the global property
# VURUZ_MANAGED_IMAGES) also those of the MANAGED_API folders. Call once, after every subdirectory is
# added, so the check reads the same link graph the build uses.
#
# Manifest lines; those after a target line belong to it:
#   root <source folder>
#   tests <folder>
#   group <target>            a member of the core link group
#   below <folder>            a folder standing below the engine
#   core <folder>             a folder every file may include
#   api <folder>              a folder of the managed API, which managed images below may include
#   managed <target>          a managed image
#   target <name> <type> <folder>
#   own <stem pattern>        file names (without extension) the target claims in its folder
#   exclude <stem pattern>
#   source <path>
#   link <target>             every target it links, through the others' interfaces too
#   direct <target>           a target it names in its own link properties

function(_vuruz_layering_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _vuruz_layering_targets(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The project targets named by a link property's items. Private links of a static library appear as
# $<LINK_ONLY:...>; they are still linked. Imported targets, file paths and system names drop out.
function(_vuruz_layering_link_items items known out)
  set(result)
  foreach(item ${items})
    string(REGEX REPLACE "^\\$<LINK_ONLY:([^$<>]*)>$" "\\1" item "${item}")
    if(TARGET "${item}")
      get_target_property(aliased "${item}" ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
    endif()
    if(item IN_LIST known)
      list(APPEND result ${item})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# vuruz_library's GLOB and EXCLUDE source patterns, as patterns of file names without extension, so
# they claim each source's header and the folder's other includable files.
function(_vuruz_layering_stem_patterns patterns out)
  set(result)
  foreach(pattern ${patterns})
    string(REGEX REPLACE "\\.[^.*?/]*$" "" stem "${pattern}")
    list(APPEND result "${stem}")
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(vuruz_layering_manifest output)
  cmake_parse_arguments(ARG "" "TESTS" "BELOW;CORE;MANAGED_API" ${ARGN})
  _vuruz_layering_targets(${PROJECT_SOURCE_DIR} all)
  set(known)
  foreach(target ${all})
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(NOT imported AND type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|INTERFACE_LIBRARY|EXECUTABLE)$")
      list(APPEND known ${target})
    endif()
  endforeach()
  list(SORT known)

  foreach(target ${known})
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(NOT interface)
      set(interface)
    endif()
    _vuruz_layering_link_items("${interface}" "${known}" interface_links)
    set(interface_of_${target} ${interface_links})
    get_target_property(linked ${target} LINK_LIBRARIES)
    if(NOT linked)
      set(linked)
    endif()
    _vuruz_layering_link_items("${linked}" "${known}" direct_links)
    set(direct_of_${target} ${direct_links} ${interface_links})
  endforeach()

  set(content "root ${PROJECT_SOURCE_DIR}\n")
  if(ARG_TESTS)
    string(APPEND content "tests ${ARG_TESTS}\n")
  endif()
  get_property(group GLOBAL PROPERTY VURUZ_CORE_LINK_GROUP)
  list(SORT group)
  foreach(member ${group})
    string(APPEND content "group ${member}\n")
  endforeach()
  foreach(folder ${ARG_BELOW})
    string(APPEND content "below ${folder}\n")
  endforeach()
  foreach(folder ${ARG_CORE})
    string(APPEND content "core ${folder}\n")
  endforeach()
  foreach(folder ${ARG_MANAGED_API})
    string(APPEND content "api ${folder}\n")
  endforeach()
  get_property(managed GLOBAL PROPERTY VURUZ_MANAGED_IMAGES)
  list(SORT managed)
  foreach(member ${managed})
    string(APPEND content "managed ${member}\n")
  endforeach()
  foreach(target ${known})
    get_target_property(type ${target} TYPE)
    get_target_property(folder ${target} SOURCE_DIR)
    string(APPEND content "target ${target} ${type} ${folder}\n")

    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      set(sources)
    endif()
    # Test files compiled through generated units count as the folder's own sources.
    get_target_property(units ${target} VURUZ_TEST_UNITS)
    if(units)
      list(REMOVE_ITEM sources ${units})
      get_target_property(own ${target} VURUZ_OWN_SOURCES)
      list(APPEND sources ${own})
      list(REMOVE_DUPLICATES sources)
    endif()
    # A test folder's support file that another folder of its program compiles counts as its own.
    get_target_property(elsewhere ${target} VURUZ_COMPILED_ELSEWHERE)
    if(elsewhere)
      list(APPEND sources ${elsewhere})
    endif()
    list(FILTER sources EXCLUDE REGEX "\\$<")
    list(TRANSFORM sources PREPEND "${folder}/" REGEX "^[^/]")

    # A target claims the files of its folder only if it compiles something there (or is header-only):
    # a fuzz target registered beside a test program, its sources elsewhere, claims none of them.
    get_target_property(globs ${target} VURUZ_SOURCE_GLOB)
    set(owned)
    if(globs)
      _vuruz_layering_stem_patterns("${globs}" owned)
    elseif(type STREQUAL "INTERFACE_LIBRARY")
      set(owned "*")
    else()
      foreach(source ${sources})
        get_filename_component(source_folder "${source}" DIRECTORY)
        if(source_folder STREQUAL folder)
          set(owned "*")
        endif()
      endforeach()
    endif()
    foreach(pattern ${owned})
      string(APPEND content "own ${pattern}\n")
    endforeach()
    get_target_property(excludes ${target} VURUZ_SOURCE_EXCLUDE)
    if(excludes)
      _vuruz_layering_stem_patterns("${excludes}" excluded)
      foreach(pattern ${excluded})
        string(APPEND content "exclude ${pattern}\n")
      endforeach()
    endif()

    foreach(source ${sources})
      string(APPEND content "source ${source}\n")
    endforeach()

    # Everything reached through the links, each dependency contributing its interface.
    set(closure)
    set(pending ${direct_of_${target}})
    while(pending)
      list(POP_FRONT pending next)
      if(next IN_LIST closure)
        continue()
      endif()
      list(APPEND closure ${next})
      list(APPEND pending ${interface_of_${next}})
    endwhile()
    list(REMOVE_ITEM closure ${target})
    list(SORT closure)
    foreach(linked ${closure})
      string(APPEND content "link ${linked}\n")
    endforeach()
    set(direct ${direct_of_${target}})
    list(REMOVE_DUPLICATES direct)
    list(SORT direct)
    foreach(linked ${direct})
      string(APPEND content "direct ${linked}\n")
    endforeach()
  endforeach()
  file(GENERATE OUTPUT ${output} CONTENT "${content}")
endfunction()
