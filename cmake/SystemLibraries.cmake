# The system's C libraries the engine calls, each as one imported target: every program links the
# shared library, a program with VURUZ_STATIC_SYSTEM_LIBRARIES set links the archive the same package
# ships. The player does: each shared library costs every start the loader's mapping and relocation,
# about a third of a millisecond here. C++ libraries (Clipper, libtess2, astcenc) stay shared, so that
# one libstdc++ serves them all.
set(VURUZ_STATIC_SYSTEM "$<BOOL:$<TARGET_PROPERTY:VURUZ_STATIC_SYSTEM_LIBRARIES>>")

# vuruz_system_library(<name> NAMES <library names> [INCLUDES <dirs>] [DEPS <names>])
# Makes System::<name>; DEPS are the system libraries the archive itself needs.
function(vuruz_system_library name)
  cmake_parse_arguments(ARG "" "" "NAMES;INCLUDES;DEPS" ${ARGN})
  find_library(VURUZ_SYSTEM_${name}_SHARED NAMES ${ARG_NAMES} REQUIRED)
  set(archives)
  foreach(library ${ARG_NAMES})
    list(APPEND archives lib${library}.a)
  endforeach()
  find_library(VURUZ_SYSTEM_${name}_STATIC NAMES ${archives} REQUIRED)
  add_library(System::${name} INTERFACE IMPORTED GLOBAL)
  set(links "$<IF:${VURUZ_STATIC_SYSTEM},${VURUZ_SYSTEM_${name}_STATIC},${VURUZ_SYSTEM_${name}_SHARED}>")
  foreach(dependency ${ARG_DEPS})
    list(APPEND links "$<${VURUZ_STATIC_SYSTEM}:System::${dependency}>")
  endforeach()
  set_property(TARGET System::${name} PROPERTY INTERFACE_LINK_LIBRARIES ${links})
  if(ARG_INCLUDES)
    set_property(TARGET System::${name} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${ARG_INCLUDES})
  endif()
endfunction()

find_package(PkgConfig REQUIRED)
pkg_check_modules(VURUZ_FREETYPE REQUIRED freetype2)
pkg_check_modules(VURUZ_FONTCONFIG REQUIRED fontconfig)

vuruz_system_library(z NAMES z)
vuruz_system_library(png NAMES png16 DEPS z)
vuruz_system_library(jpeg NAMES jpeg)
vuruz_system_library(lz4 NAMES lz4)
vuruz_system_library(xxhash NAMES xxhash)
vuruz_system_library(mbedcrypto NAMES mbedcrypto)
vuruz_system_library(mbedx509 NAMES mbedx509 DEPS mbedcrypto)
vuruz_system_library(mbedtls NAMES mbedtls DEPS mbedx509 mbedcrypto)
vuruz_system_library(brotlicommon NAMES brotlicommon)
vuruz_system_library(brotlidec NAMES brotlidec DEPS brotlicommon)
vuruz_system_library(expat NAMES expat)
vuruz_system_library(freetype NAMES freetype INCLUDES ${VURUZ_FREETYPE_INCLUDE_DIRS} DEPS png z brotlidec)
vuruz_system_library(fontconfig NAMES fontconfig INCLUDES ${VURUZ_FONTCONFIG_INCLUDE_DIRS} DEPS freetype expat)
vuruz_system_library(gc NAMES gc)
