# The replay library in the release (included from OrvInstall.cmake):
#   bin/      OrvNativeSupportReplay.dll, stripped, with OrvNativeSupportReplay.dll.debug beside it
#   include/  OrvNativeSupportReplay.h (C and C++; it includes OrvNativeSupportX64.h)
#   lib/      libOrvNativeSupportReplay.dll.a (MinGW) and OrvNativeSupportReplay.lib (MSVC)
#   lib/cmake/OrvNativeSupport/OrvNativeSupportReplay.cmake: the imported target
#             OrvNativeSupport::OrvNativeSupportReplay, included by the package config
# and, published with the release (cmake/OrvPublish.cmake), the Linux replay library with both
# headers: packages/OrvNativeSupportReplay-<version>-linux-x86_64.tar.gz  (lib/, include/)
# The Linux library is built with the host compiler as an external project, in
# replay-linux/lib/libOrvNativeSupportReplay.so, also for the Windows build's tests of hosts that
# run under mono or CPython on Linux.

include(ExternalProject)

orv_msvc_import_library(OrvNativeSupportReplay ${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.def)

install(TARGETS OrvNativeSupportReplay RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES $<TARGET_FILE:OrvNativeSupportReplay>.debug DESTINATION bin COMPONENT ${ORV_DEBUG_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.h DESTINATION include)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/OrvNativeSupportReplay.cmake DESTINATION ${ORV_CMAKE_DIR})

# The Linux library: only the replay library and what it links, Release, with the source and
# build folders mapped as in the Windows build so that two builds give the same bytes. Built on
# every build: the external project cannot see which of our sources changed, its own Ninja can.
set(ORV_REPLAY_LINUX_DIR ${CMAKE_BINARY_DIR}/replay-linux)
set(ORV_REPLAY_LINUX_LIBRARY ${ORV_REPLAY_LINUX_DIR}/lib/libOrvNativeSupportReplay.so)
ExternalProject_Add(orv_replay_linux
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${ORV_REPLAY_LINUX_DIR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_COMPILER=gcc
    -DCMAKE_CXX_COMPILER=g++
    -DORV_REPLAY_LIBRARY_ONLY=ON
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=${PROJECT_SOURCE_DIR}=/orv/source -ffile-prefix-map=${ORV_REPLAY_LINUX_DIR}=/orv/build"
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${ORV_REPLAY_LINUX_DIR} --target OrvNativeSupportReplay
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${ORV_REPLAY_LINUX_LIBRARY}
  INSTALL_COMMAND ""
  STEP_TARGETS build)

# The archive: one top folder, names sorted, no times, owners or build machine in it.
set(orv_replay_archive_name OrvNativeSupportReplay-${PROJECT_VERSION}-linux-x86_64)
set(orv_replay_archive_dir ${CMAKE_BINARY_DIR}/replay-linux-archive)
set(ORV_REPLAY_LINUX_ARCHIVE ${orv_replay_archive_dir}/${orv_replay_archive_name}.tar.gz)
set(orv_replay_stage ${orv_replay_archive_dir}/stage/${orv_replay_archive_name})
add_custom_command(OUTPUT ${ORV_REPLAY_LINUX_ARCHIVE}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${orv_replay_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${orv_replay_stage}/lib ${orv_replay_stage}/include
  COMMAND ${CMAKE_COMMAND} -E copy ${ORV_REPLAY_LINUX_LIBRARY} ${orv_replay_stage}/lib/
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.h
          ${PROJECT_SOURCE_DIR}/NativeSupport/OrvNativeSupportX64.h ${orv_replay_stage}/include/
  COMMAND tar --sort=name --mtime=@0 --owner=0 --group=0 --numeric-owner --mode=u=rwX,go=rX --format=gnu
          -I "gzip -n -9" -cf ${ORV_REPLAY_LINUX_ARCHIVE} -C ${orv_replay_stage}/.. ${orv_replay_archive_name}
  DEPENDS orv_replay_linux-build ${ORV_REPLAY_LINUX_LIBRARY}
          ${PROJECT_SOURCE_DIR}/replay/OrvNativeSupportReplay.h ${PROJECT_SOURCE_DIR}/NativeSupport/OrvNativeSupportX64.h
  VERBATIM)
add_custom_target(orv_replay_linux_archive ALL DEPENDS ${ORV_REPLAY_LINUX_ARCHIVE})
orv_publish(FILES ${ORV_REPLAY_LINUX_ARCHIVE})
