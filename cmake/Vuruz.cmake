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
  set_property(TARGET ${name} PROPERTY VURUZ_SOURCE_GLOB ${claimed})
  set_property(TARGET ${name} PROPERTY VURUZ_SOURCE_EXCLUDE ${ARG_EXCLUDE})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} Threads::Threads)
endfunction()

# vuruz_tests(<name> LIBS <targets>... [TSAN <patterns>...] [ENVIRONMENT <variables>...])
# One GoogleTest program per test folder: every .cpp directly in the calling folder.
# Labels are given to single tests by name, each group through its own filtered discovery of the program:
# a suite whose name ends in "Slow" is labelled slow and left out of the default run (keep a short form
# of the same check in a suite without the suffix); tests matching a TSAN pattern (gtest wildcards, "*"
# for the whole program) are the threaded ones a ThreadSanitizer build checks with LABELS=tsan, and stay
# in the default run. A slow test is never tsan. The program's main (Tests/Fixtures/TestRun) gives each
# run its own temporary folder and removes it.
function(vuruz_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS;TSAN;ENVIRONMENT" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  # Compiled into each program rather than linked, so that its links stay those it names.
  set(run ${PROJECT_SOURCE_DIR}/Tests/Fixtures/TestRun)
  add_executable(${name} ${sources} ${run}/TestRunMain.cpp ${run}/TestRunFolder.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE VURUZ_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/Tests/Fixtures")
  set(environment)
  if(ARG_ENVIRONMENT)
    set(environment ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(VURUZ_SANITIZE MATCHES "thread")
    # Appended, so the options of the caller's environment (scripts/test) stay.
    list(APPEND environment ENVIRONMENT_MODIFICATION
         "TSAN_OPTIONS=string_append::suppressions=${PROJECT_SOURCE_DIR}/Tests/ThreadSanitizerSuppressions.txt")
  endif()
  set(slow "*Slow.*")
  set(plain "-${slow}")
  if(ARG_TSAN)
    list(JOIN ARG_TSAN ":" tsan)
    string(APPEND plain ":${tsan}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${tsan}-${slow}" PROPERTIES LABELS tsan ${environment})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${plain}" PROPERTIES ${environment})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_FILTER "${slow}" PROPERTIES LABELS slow ${environment})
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
