# Precompiled headers: the standard and core headers most objects include, built once for the
# libraries and once for the tests and reused by every target (gcc takes a header precompiled under
# other -D values as long as the header does not read them). The fuzz build, with clang, goes without.
# Headers are named through the include path, so that the generated header is the same in every clone
# of the tree and the compiler cache serves one from another.
set(VURUZ_CORE_PRECOMPILED_HEADERS <algorithm> <atomic> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <limits>
  <map> <set> <string> <tuple> <utility> <vector>
  <Runtime/Allocator/MemoryLabels.h> <Runtime/Utilities/CoreString.h> <Runtime/Utilities/DynamicArray.h>)
set(VURUZ_TEST_PRECOMPILED_HEADERS ${VURUZ_CORE_PRECOMPILED_HEADERS} <array> <functional> <memory> <mutex>
  <sstream> <unordered_map> <gtest/gtest.h> <Tests/Fixtures/BuildPaths/BuildPaths.h>)
if(VURUZ_FUZZ)
  set(VURUZ_PRECOMPILED_HEADERS OFF)
else()
  set(VURUZ_PRECOMPILED_HEADERS ON)
endif()

function(_vuruz_precompiled_header_donor name)
  add_library(${name} STATIC ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  list(TRANSFORM ARGN PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM ARGN APPEND ">")
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

function(vuruz_precompiled_headers target)
  if(NOT VURUZ_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET VuruzCorePrecompiledHeaders)
    _vuruz_precompiled_header_donor(VuruzCorePrecompiledHeaders ${VURUZ_CORE_PRECOMPILED_HEADERS})
  endif()
  target_precompile_headers(${target} REUSE_FROM VuruzCorePrecompiledHeaders)
endfunction()

function(vuruz_test_precompiled_headers target)
  if(NOT VURUZ_PRECOMPILED_HEADERS)
    return()
  endif()
  if(NOT TARGET VuruzTestPrecompiledHeaders)
    _vuruz_precompiled_header_donor(VuruzTestPrecompiledHeaders ${VURUZ_TEST_PRECOMPILED_HEADERS})
    # The test macros' settings come with the library's compile definitions.
    target_link_libraries(VuruzTestPrecompiledHeaders PRIVATE GTest::gtest GTest::gmock)
  endif()
  target_precompile_headers(${target} REUSE_FROM VuruzTestPrecompiledHeaders)
endfunction()

# vuruz_library(<name> [GLOB <patterns>...] [EXCLUDE <patterns>...] [DEPS <targets>...])
# One static library per source folder: every .cpp directly in the calling folder, or those matching GLOB
# (for the rare folder that holds two layers), minus those matching EXCLUDE.
function(vuruz_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;GLOB;EXCLUDE" ${ARGN})
  # Kept for the layering check, which reads from them which of the folder's files are this library's.
  set(claimed ${ARG_GLOB})
  if(NOT ARG_GLOB)
    set(ARG_GLOB *.cpp *.c)
  endif()
  list(TRANSFORM ARG_GLOB PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_GLOB})
  foreach(pattern ${ARG_EXCLUDE})
    file(GLOB excluded CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pattern})
    if(excluded)
      list(REMOVE_ITEM sources ${excluded})
    endif()
  endforeach()
  if(NOT sources)
    # A folder that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} Threads::Threads)
    set_property(TARGET ${name} PROPERTY VURUZ_SOURCE_GLOB ${claimed})
    set_property(TARGET ${name} PROPERTY VURUZ_SOURCE_EXCLUDE ${ARG_EXCLUDE})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  vuruz_precompiled_headers(${name})
  set_property(TARGET ${name} PROPERTY VURUZ_SOURCE_GLOB ${claimed})
  set_property(TARGET ${name} PROPERTY VURUZ_SOURCE_EXCLUDE ${ARG_EXCLUDE})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
endfunction()

# vuruz_tests(<name> LIBS <targets>... [TSAN <patterns>...] [ENVIRONMENT <variables>...])
# The tests of one folder: an object library <name> of every .cpp directly in the calling folder,
# linked with the others of its area into one GoogleTest program by vuruz_test_programs(), since
# linking hundreds of small programs against the same archives is most of a build. An area is the
# first folder under Tests/, or the first two under Tests/Runtime/ (RuntimeAnimation holds
# Tests/Runtime/Animation and every folder below it). Folders whose tests run in an environment of
# their own, and those whose every test is threaded (TSAN "*"), make their own program with the
# others of their area that have the same, so that ctest's environment and labels stay those of
# each test. ALONE: a program of its own, for tests that depend on what their program links and
# registers (a class absent, a stand-in image in place of the real one). LIBS are linked publicly, so that they reach the program; so must links added later.
# Labels are given to single tests by name, each group through its own filtered discovery of the
# program: a suite whose name ends in "Slow" is labelled slow and left out of the default run (keep a
# short form of the same check in a suite without the suffix); tests matching a TSAN pattern (gtest
# wildcards, "*" for the whole folder) are the threaded ones a ThreadSanitizer build checks with
# LABELS=tsan, and stay in the default run. A slow test is never tsan. The program's main
# (Tests/Fixtures/TestRun) gives each run its own temporary folder and removes it.
function(vuruz_tests name)
  cmake_parse_arguments(ARG "ALONE" "" "LIBS;TSAN;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  # The folder's own files, for vuruz_test_programs() to tell them from support files named later.
  set_property(TARGET ${name} PROPERTY VURUZ_OWN_SOURCES ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} GTest::gtest GTest::gmock TestBuildPaths)
  # Every test may name the build's folders and programs (Tests/Fixtures/BuildPaths).
  target_compile_definitions(${name} PRIVATE VURUZ_FIXTURES_DIR=kBuildFixturesDir VURUZ_SOURCE_DIR=kBuildSourceDir
    VURUZ_SOURCE_ROOT=kBuildSourceDir VURUZ_BUILD_DIR=kBuildDir VURUZ_SAMPLE_BUNDLE=kBuildSampleBundle
    VURUZ_GAME_CONTENT=kBuildGameContent VURUZ_LAYERING_MANIFEST=kBuildLayeringManifest
    VURUZ_DATATOOL_PROGRAM=kBuildDataToolProgram VURUZ_PLAYER_PROGRAM=kBuildPlayerProgram
    VURUZ_WINDOW_DRIVER_PROGRAM=kBuildWindowDriverProgram VURUZ_PLAYERPREFS_HELPER=kBuildPlayerPrefsHelper
    VURUZ_VENDOR_IDENTIFIER_HELPER=kBuildVendorIdentifierHelper VURUZ_LAYERING_PROGRAM=kBuildLayeringProgram)
  vuruz_test_precompiled_headers(${name})

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/Tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" ";" folders "${folder}")
  list(GET folders 0 area)
  list(LENGTH folders depth)
  if(area STREQUAL "Runtime" AND depth GREATER 1)
    list(GET folders 1 second)
    string(APPEND area ${second})
  endif()
  set(variant "")
  if(ARG_ENVIRONMENT)
    string(SHA1 variant "${ARG_ENVIRONMENT}")
    string(SUBSTRING ${variant} 0 6 variant)
  endif()
  if("*" IN_LIST ARG_TSAN)
    string(APPEND variant "Threaded")
  endif()
  if(ARG_ALONE)
    string(APPEND variant ${name})
  endif()
  if(variant)
    # Named after its first folder's tests, so that the program says what it holds.
    get_property(program GLOBAL PROPERTY VURUZ_TEST_PROGRAM_OF_${area}${variant})
    if(NOT program)
      set(program ${name}Program)
      set_property(GLOBAL PROPERTY VURUZ_TEST_PROGRAM_OF_${area}${variant} ${program})
    endif()
  else()
    set(program ${area}TestProgram)
  endif()
  get_property(programs GLOBAL PROPERTY VURUZ_TEST_PROGRAMS)
  if(NOT program IN_LIST programs)
    set_property(GLOBAL APPEND PROPERTY VURUZ_TEST_PROGRAMS ${program})
    set_property(GLOBAL PROPERTY VURUZ_TEST_ENVIRONMENT_${program} "${ARG_ENVIRONMENT}")
  endif()
  set_property(GLOBAL APPEND PROPERTY VURUZ_TEST_PARTS_${program} ${name})
  foreach(pattern ${ARG_TSAN})
    set_property(GLOBAL APPEND PROPERTY VURUZ_TEST_TSAN_${program} "${pattern}")
  endforeach()
endfunction()

# The object libraries a target links directly, and theirs: a program links the objects only of those
# it names itself, so it names them all.
function(_vuruz_object_links target out)
  set(result)
  set(pending ${target})
  set(seen)
  while(pending)
    list(POP_FRONT pending next)
    if(next IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${next})
    get_target_property(links ${next} LINK_LIBRARIES)
    if(NOT links)
      continue()
    endif()
    foreach(link ${links})
      if(TARGET ${link})
        get_target_property(type ${link} TYPE)
        if(type STREQUAL "OBJECT_LIBRARY")
          list(APPEND result ${link})
          list(APPEND pending ${link})
        endif()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# vuruz_test_programs(): after every test folder is added, one program per area, with its discovery.
function(vuruz_test_programs)
  set(run ${PROJECT_SOURCE_DIR}/Tests/Fixtures/TestRun)
  get_property(programs GLOBAL PROPERTY VURUZ_TEST_PROGRAMS)
  foreach(program ${programs})
    get_property(parts GLOBAL PROPERTY VURUZ_TEST_PARTS_${program})
    get_property(tsan GLOBAL PROPERTY VURUZ_TEST_TSAN_${program})
    get_property(environment_variables GLOBAL PROPERTY VURUZ_TEST_ENVIRONMENT_${program})
    add_executable(${program} ${run}/TestRunMain.cpp ${run}/TestRunFolder.cpp)
    vuruz_test_precompiled_headers(${program})
    # A support file that several folders of the area compile for themselves is compiled once: by the
    # folder it lies in, else by the first that names it.
    set(compiled ${run}/TestRunMain.cpp ${run}/TestRunFolder.cpp)
    foreach(part ${parts})
      get_target_property(own ${part} VURUZ_OWN_SOURCES)
      list(APPEND compiled ${own})
    endforeach()
    set(objects)
    foreach(part ${parts})
      get_target_property(part_folder ${part} SOURCE_DIR)
      get_target_property(sources ${part} SOURCES)
      set(kept)
      foreach(source ${sources})
        if(NOT source MATCHES "^\\$<")
          get_filename_component(source "${source}" ABSOLUTE BASE_DIR ${part_folder})
        endif()
        get_filename_component(source_folder "${source}" DIRECTORY)
        if(NOT source_folder STREQUAL part_folder)
          if(source IN_LIST compiled)
            # Still the folder's for the layering check: its tests include the file's header.
            set_property(TARGET ${part} APPEND PROPERTY VURUZ_COMPILED_ELSEWHERE ${source})
            continue()
          endif()
          list(APPEND compiled ${source})
        endif()
        list(APPEND kept ${source})
      endforeach()
      set_property(TARGET ${part} PROPERTY SOURCES ${kept})
      _vuruz_object_links(${part} below)
      list(APPEND objects ${part} ${below})
    endforeach()
    list(REMOVE_DUPLICATES objects)
    target_link_libraries(${program} PRIVATE ${objects})

    set(environment)
    if(environment_variables)
      set(environment ENVIRONMENT "${environment_variables}")
    endif()
    if(VURUZ_SANITIZE MATCHES "address")
      # Appended, so the options of the caller's environment (scripts/test) stay.
      list(APPEND environment ENVIRONMENT_MODIFICATION
           "LSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/Tests/LeakSanitizerSuppressions.txt")
    endif()
    if(VURUZ_SANITIZE MATCHES "thread")
      # Appended, so the options of the caller's environment (scripts/test) stay.
      list(APPEND environment ENVIRONMENT_MODIFICATION
           "TSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/Tests/ThreadSanitizerSuppressions.txt")
    endif()
    set(slow "*Slow.*")
    set(plain "-${slow}")
    if(tsan)
      list(REMOVE_DUPLICATES tsan)
      list(JOIN tsan ":" tsan)
      string(APPEND plain ":${tsan}")
      gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 TEST_FILTER "${tsan}-${slow}" PROPERTIES LABELS tsan ${environment})
    endif()
    gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 TEST_FILTER "${plain}" PROPERTIES ${environment})
    gtest_discover_tests(${program} DISCOVERY_TIMEOUT 60 TEST_FILTER "${slow}" PROPERTIES LABELS slow ${environment})
  endforeach()
endfunction()

# vuruz_fuzzer(<name> SOURCES <files>... LIBS <targets>... [RUNS <count>] [SEEDS <files>... [SEED_LIBS <targets>...]])
# The test runs <count> inputs (20000 unless given: fewer for targets whose inputs take long).
# SEEDS: the sources of a program <name>Seeds that writes the seed corpus into the folder it is given:
# they define WriteSeeds (Tests/Fuzz/SeedCorpus.h), and the shared main calls it. The test <name>Seeds
# writes it into <build>/Fuzz/<name>, and the fuzz run starts from there (new inputs it finds are
# added to that folder).
function(vuruz_fuzzer name)
  if(NOT VURUZ_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "RUNS" "SOURCES;LIBS;SEEDS;SEED_LIBS" ${ARGN})
  if(NOT ARG_RUNS)
    set(ARG_RUNS 20000)
  endif()
  # The harnesses' set-up helpers, compiled into each target and seed writer like the tests' main.
  set(fuzz ${PROJECT_SOURCE_DIR}/Tests/Fuzz)
  set(setup ${fuzz}/FuzzSetUp.cpp ${PROJECT_SOURCE_DIR}/Tests/Fixtures/TestRun/TestRunFolder.cpp)
  add_executable(${name} ${ARG_SOURCES} ${setup})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(NOT ARG_SEEDS)
    add_test(NAME ${name} COMMAND ${name} -runs=${ARG_RUNS})
    set_tests_properties(${name} PROPERTIES LABELS fuzz)
    return()
  endif()
  set(corpus ${CMAKE_BINARY_DIR}/Fuzz/${name})
  add_executable(${name}Seeds ${ARG_SEEDS} ${fuzz}/SeedCorpus.cpp ${fuzz}/SeedCorpusMain.cpp ${setup})
  target_link_libraries(${name}Seeds PRIVATE ${ARG_LIBS} ${ARG_SEED_LIBS})
  add_test(NAME ${name}Seeds COMMAND ${name}Seeds ${corpus})
  set_tests_properties(${name}Seeds PROPERTIES LABELS fuzz FIXTURES_SETUP ${name}Corpus)
  add_test(NAME ${name} COMMAND ${name} -runs=${ARG_RUNS} ${corpus})
  set_tests_properties(${name} PROPERTIES LABELS fuzz FIXTURES_REQUIRED ${name}Corpus)
endfunction()
