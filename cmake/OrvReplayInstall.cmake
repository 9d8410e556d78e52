# The two archives for hosts' tests, published beside the release (cmake/OrvPublish.cmake) and
# never part of its installed tree, so that the replay build is never found beside the production
# DLL, never signed with it and never packed in a host package (included from OrvInstall.cmake):
#
#   packages/OrvNativeSupportReplay-<version>-win64.zip   the Windows replay DLL
#     bin/      OrvNativeSupportReplay.dll, stripped, with OrvNativeSupportReplay.dll.debug
#     include/  OrvNativeSupportReplay.h with the OrvNativeSupportX64.h it includes
#     lib/      libOrvNativeSupportReplay.dll.a (MinGW) and OrvNativeSupportReplay.lib (MSVC)
#     lib/cmake/OrvNativeSupportReplay/  find_package(OrvNativeSupportReplay) gives the imported
#               target OrvNativeSupport::OrvNativeSupportReplay
#
#   packages/OrvNativeSupportX64-<version>-linux-x86_64-testing.tar.gz   a Linux build server's
#     whole kit for hosts' tests, with nothing else installed:
#     bin/      orvprobe (replay, record-free work: --replay, --diff, --store, --match, --explain)
#     lib/      libOrvNativeSupportReplay.so and libOrvStoredValues.a (the stored values, g++)
#     include/  both headers and stored/ (the stored values' headers)
#     lib/cmake/OrvNativeSupportReplay/ and lib/cmake/OrvNativeSupport/ (the target
#               OrvNativeSupport::StoredValues)
#     reference/  the reference machines, their published values and their checker
#
# The Linux part is built with the host compiler as an external project, in replay-linux/, also
# for the Windows build's tests of hosts that run under mono or CPython on Linux.

include(ExternalProject)

set(ORV_ARCHIVE_TOOL ${CMAKE_CURRENT_LIST_DIR}/make_release_archive.py)

# The replay package config and its version file, the same in both archives.
set(orv_replay_config ${CMAKE_CURRENT_LIST_DIR}/OrvNativeSupportReplayConfig.cmake)
set(orv_replay_config_version ${CMAKE_BINARY_DIR}/OrvNativeSupportReplayConfigVersion.cmake)
write_basic_package_version_file(${orv_replay_config_version}
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)

# The Windows archive, from the build's files as they are linked: the install never touches them.
orv_msvc_import_library(OrvNativeSupportReplay ${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.def)
set(orv_replay_windows_name OrvNativeSupportReplay-${PROJECT_VERSION}-win64)
set(ORV_REPLAY_WINDOWS_ARCHIVE ${CMAKE_BINARY_DIR}/testing-archives/${orv_replay_windows_name}.zip)
add_custom_command(OUTPUT ${ORV_REPLAY_WINDOWS_ARCHIVE}
  COMMAND ${Python3_EXECUTABLE} ${ORV_ARCHIVE_TOOL} ${ORV_REPLAY_WINDOWS_ARCHIVE} ${orv_replay_windows_name}
    bin/OrvNativeSupportReplay.dll=$<TARGET_FILE:OrvNativeSupportReplay>
    bin/OrvNativeSupportReplay.dll.debug=$<TARGET_FILE:OrvNativeSupportReplay>.debug
    include/OrvNativeSupportReplay.h=${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.h
    include/OrvNativeSupportX64.h=${PROJECT_SOURCE_DIR}/NativeSupport/OrvNativeSupportX64.h
    lib/libOrvNativeSupportReplay.dll.a=$<TARGET_LINKER_FILE:OrvNativeSupportReplay>
    lib/OrvNativeSupportReplay.lib=${ORV_MSVC_IMPORT_LIBRARY_OrvNativeSupportReplay}
    lib/cmake/OrvNativeSupportReplay/OrvNativeSupportReplayConfig.cmake=${orv_replay_config}
    lib/cmake/OrvNativeSupportReplay/OrvNativeSupportReplayConfigVersion.cmake=${orv_replay_config_version}
  DEPENDS OrvNativeSupportReplay ${ORV_MSVC_IMPORT_LIBRARY_OrvNativeSupportReplay} ${ORV_ARCHIVE_TOOL}
          ${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.h ${PROJECT_SOURCE_DIR}/NativeSupport/OrvNativeSupportX64.h
          ${orv_replay_config} ${orv_replay_config_version}
  VERBATIM)
add_custom_target(orv_replay_windows_archive ALL DEPENDS ${ORV_REPLAY_WINDOWS_ARCHIVE})
orv_publish(FILES ${ORV_REPLAY_WINDOWS_ARCHIVE})

# The Linux build: only what its archive holds, Release, with the source and build folders mapped
# as in the Windows build so that two builds give the same bytes. Built on every build: the
# external project cannot see which of our sources changed, its own Ninja can.
set(ORV_REPLAY_LINUX_DIR ${CMAKE_BINARY_DIR}/replay-linux)
set(ORV_REPLAY_LINUX_LIBRARY ${ORV_REPLAY_LINUX_DIR}/lib/libOrvNativeSupportReplay.so)
set(ORV_LINUX_PROBE ${ORV_REPLAY_LINUX_DIR}/bin/orvprobe)
set(ORV_LINUX_STORED_LIBRARY ${ORV_REPLAY_LINUX_DIR}/stored/libOrvStoredValues.a)
ExternalProject_Add(orv_replay_linux
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${ORV_REPLAY_LINUX_DIR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_COMPILER=gcc
    -DCMAKE_CXX_COMPILER=g++
    -DORV_LINUX_TESTING_ONLY=ON
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/orv/source -ffile-prefix-map=${ORV_REPLAY_LINUX_DIR}=/orv/build"
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${ORV_REPLAY_LINUX_DIR} --target OrvNativeSupportReplay orvprobe orv_stored
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ORV_REPLAY_LINUX_LIBRARY} ${ORV_LINUX_PROBE} ${ORV_LINUX_STORED_LIBRARY}
  INSTALL_COMMAND ""
  STEP_TARGETS build)

set(orv_linux_archive_name OrvNativeSupportX64-${PROJECT_VERSION}-linux-x86_64-testing)
set(ORV_LINUX_ARCHIVE ${CMAKE_BINARY_DIR}/testing-archives/${orv_linux_archive_name}.tar.gz)
set(orv_linux_archive_files
  bin/orvprobe=${ORV_LINUX_PROBE}
  lib/libOrvNativeSupportReplay.so=${ORV_REPLAY_LINUX_LIBRARY}
  lib/libOrvStoredValues.a=${ORV_LINUX_STORED_LIBRARY}
  include/OrvNativeSupportReplay.h=${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.h
  include/OrvNativeSupportX64.h=${PROJECT_SOURCE_DIR}/NativeSupport/OrvNativeSupportX64.h
  lib/cmake/OrvNativeSupportReplay/OrvNativeSupportReplayConfig.cmake=${orv_replay_config}
  lib/cmake/OrvNativeSupportReplay/OrvNativeSupportReplayConfigVersion.cmake=${orv_replay_config_version}
  lib/cmake/OrvNativeSupport/OrvNativeSupportConfig.cmake=${ORV_PACKAGE_CONFIG}
  lib/cmake/OrvNativeSupport/OrvNativeSupportConfigVersion.cmake=${ORV_PACKAGE_CONFIG_VERSION}
  reference=${PROJECT_SOURCE_DIR}/reference)
get_target_property(orv_stored_headers orv_stored PUBLIC_HEADER)
foreach(header IN LISTS orv_stored_headers)
  get_filename_component(name ${header} NAME)
  list(APPEND orv_linux_archive_files include/stored/${name}=${header})
endforeach()
# The reference folder goes in whole; the archive is made again when one of its scripts, pages or
# tables changes (by their kinds, so that the __pycache__ its checker leaves is not one of them).
file(GLOB orv_reference_files CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/reference/*.py ${PROJECT_SOURCE_DIR}/reference/*.md
  ${PROJECT_SOURCE_DIR}/reference/*/*.json ${PROJECT_SOURCE_DIR}/reference/*/*.md)
add_custom_command(OUTPUT ${ORV_LINUX_ARCHIVE}
  COMMAND ${Python3_EXECUTABLE} ${ORV_ARCHIVE_TOOL} ${ORV_LINUX_ARCHIVE} ${orv_linux_archive_name} ${orv_linux_archive_files}
  DEPENDS orv_replay_linux-build ${ORV_REPLAY_LINUX_LIBRARY} ${ORV_LINUX_PROBE} ${ORV_LINUX_STORED_LIBRARY} ${ORV_ARCHIVE_TOOL}
          ${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.h ${PROJECT_SOURCE_DIR}/NativeSupport/OrvNativeSupportX64.h
          ${orv_replay_config} ${orv_replay_config_version} ${ORV_PACKAGE_CONFIG} ${ORV_PACKAGE_CONFIG_VERSION}
          ${orv_stored_headers} ${orv_reference_files}
  VERBATIM)
add_custom_target(orv_replay_linux_archive ALL DEPENDS ${ORV_LINUX_ARCHIVE})
orv_publish(FILES ${ORV_LINUX_ARCHIVE})
