# Package config of the replay library, for a host's own tests only, in the release's archives
# for tests (never in its installed tree):
#
#   find_package(OrvNativeSupportReplay 1 REQUIRED)    # CMAKE_PREFIX_PATH names the unpacked archive
#   target_link_libraries(my_host_tests PRIVATE OrvNativeSupport::OrvNativeSupportReplay)
#
# The library answers from the machine snapshot named in ORV_SNAPSHOT, not from the machine: never
# link or ship it with an application. A test program linked with this target imports
# OrvNativeSupportReplay.dll (Windows) or libOrvNativeSupportReplay.so (Linux) by that name, and
# is the host's code built a second time for its tests; the production DLL is never replaced.

get_filename_component(_orv_replay_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)

if(NOT TARGET OrvNativeSupport::OrvNativeSupportReplay)
  add_library(OrvNativeSupport::OrvNativeSupportReplay SHARED IMPORTED)
  set_target_properties(OrvNativeSupport::OrvNativeSupportReplay PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_orv_replay_prefix}/include")
  if(WIN32)
    if(MSVC OR CMAKE_C_SIMULATE_ID STREQUAL "MSVC" OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
      set(_orv_replay_import_lib "${_orv_replay_prefix}/lib/OrvNativeSupportReplay.lib")
    else()
      set(_orv_replay_import_lib "${_orv_replay_prefix}/lib/libOrvNativeSupportReplay.dll.a")
    endif()
    # IMPORTED_LOCATION is the DLL, so $<TARGET_RUNTIME_DLLS:tests> names it for copying.
    set_target_properties(OrvNativeSupport::OrvNativeSupportReplay PROPERTIES
      IMPORTED_LOCATION "${_orv_replay_prefix}/bin/OrvNativeSupportReplay.dll"
      IMPORTED_IMPLIB "${_orv_replay_import_lib}")
    unset(_orv_replay_import_lib)
  else()
    set_target_properties(OrvNativeSupport::OrvNativeSupportReplay PROPERTIES
      IMPORTED_LOCATION "${_orv_replay_prefix}/lib/libOrvNativeSupportReplay.so"
      IMPORTED_SONAME libOrvNativeSupportReplay.so)
  endif()
endif()

unset(_orv_replay_prefix)
