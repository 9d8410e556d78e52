# The replay library of the package, included by OrvNativeSupportConfig.cmake:
#
#   target_link_libraries(my_host_tests PRIVATE OrvNativeSupport::OrvNativeSupportReplay)
#
# It answers from a machine snapshot, for a host's own tests only: never link or ship it with an
# application. A host that imports OrvNativeSupportX64.dll by name is tested by copying
# OrvNativeSupportReplay.dll under that name into the test's own output folder instead.

get_filename_component(_orv_replay_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

if(NOT TARGET OrvNativeSupport::OrvNativeSupportReplay)
  if(MSVC OR CMAKE_C_SIMULATE_ID STREQUAL "MSVC" OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
    set(_orv_replay_import_lib "${_orv_replay_prefix}/lib/OrvNativeSupportReplay.lib")
  else()
    set(_orv_replay_import_lib "${_orv_replay_prefix}/lib/libOrvNativeSupportReplay.dll.a")
  endif()
  add_library(OrvNativeSupport::OrvNativeSupportReplay SHARED IMPORTED)
  set_target_properties(OrvNativeSupport::OrvNativeSupportReplay PROPERTIES
    IMPORTED_LOCATION "${_orv_replay_prefix}/bin/OrvNativeSupportReplay.dll"
    IMPORTED_IMPLIB "${_orv_replay_import_lib}"
    INTERFACE_INCLUDE_DIRECTORIES "${_orv_replay_prefix}/include")
  unset(_orv_replay_import_lib)
endif()

unset(_orv_replay_prefix)
