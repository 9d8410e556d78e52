# What makes a Windows binary shippable: a version resource from the project version, builds
# that give the same bytes in any folder, and debug information in a separate file linked to the
# stripped binary.

enable_language(RC)

# Byte-identical results from two checkouts in different folders: no build paths in the debug
# information or in __FILE__, and no link time in the PE headers. The build folder is mapped
# last, so that a build folder inside the source folder is still mapped as a build folder.
add_compile_options(
  -g
  -ffile-prefix-map=${CMAKE_SOURCE_DIR}=/orv/source
  -ffile-prefix-map=${CMAKE_BINARY_DIR}=/orv/build)
add_link_options(-Wl,--no-insert-timestamp)

find_program(ORV_OBJCOPY NAMES ${MINGW_PREFIX}-objcopy objcopy REQUIRED)

# orv_ship_binary(TARGET DESCRIPTION [SPECIAL_BUILD TEXT]): gives TARGET a version resource and,
# after each link, moves its debug information to TARGET_FILE.debug and leaves the binary
# stripped, with a .gnu_debuglink section (name and CRC of that file) by which debuggers find it.
# SPECIAL_BUILD marks a binary that is not the product itself (the version resource's
# VS_FF_SPECIALBUILD flag and its SpecialBuild text, which Windows shows in the file's details).
function(orv_ship_binary target description)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "SPECIAL_BUILD" "")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(ORV_FILE_TYPE VFT_DLL)
    set(suffix ${CMAKE_SHARED_LIBRARY_SUFFIX})
  else()
    set(ORV_FILE_TYPE VFT_APP)
    set(suffix ${CMAKE_EXECUTABLE_SUFFIX})
  endif()
  set(ORV_FILE_DESCRIPTION "${description}")
  if(arg_SPECIAL_BUILD)
    set(ORV_FILE_FLAGS VS_FF_SPECIALBUILD)
    set(ORV_SPECIAL_BUILD_VALUE "VALUE \"SpecialBuild\",     \"${arg_SPECIAL_BUILD}\\0\"")
  else()
    set(ORV_FILE_FLAGS 0)
    set(ORV_SPECIAL_BUILD_VALUE "")
  endif()
  set(ORV_INTERNAL_NAME ${target})
  set(ORV_ORIGINAL_FILENAME ${target}${suffix})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version_info.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})

  # objcopy writes the time of day into the PE header it rewrites unless SOURCE_DATE_EPOCH is
  # set; 0 is what the linker's --no-insert-timestamp leaves there.
  set(file $<TARGET_FILE:${target}>)
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${ORV_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug ${file} ${file}.debug
    COMMAND ${objcopy} --strip-all --add-gnu-debuglink=${file}.debug ${file}
    VERBATIM)
endfunction()

# orv_link_windows_dll(TARGET): how a DLL that a host copies alone is linked. The C++ runtime is
# linked in, so that a host can never pick up a planted libstdc++ or libgcc DLL; the image gets
# ASLR with high-entropy addresses and DEP; the exports keep the undecorated names of the .def.
function(orv_link_windows_dll target)
  target_link_options(${target} PRIVATE
    -static -static-libgcc -static-libstdc++
    -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat
    -Wl,--kill-at)
endfunction()
