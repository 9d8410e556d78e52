# The release as a host developer installs it:
#   bin/      OrvNativeSupportX64.dll, orvprobe.exe, each stripped, with its .debug file beside it
#   include/  OrvNativeSupportX64.h (C and C++) and stored/, the stored values' headers (C++)
#   lib/      libOrvNativeSupportX64.dll.a (MinGW) and OrvNativeSupportX64.lib (MSVC);
#             libOrvStoredValues.a, the stored values for C++ hosts built with MinGW-w64 g++
#   lib/cmake/OrvNativeSupport/  package config: find_package(OrvNativeSupport) gives the
#             imported targets OrvNativeSupport::OrvNativeSupportX64 and
#             OrvNativeSupport::StoredValues
#   share/doc/OrvNativeSupportX64/  the README, the licence and the changelog, with docs/,
#             reference/ and samples/ beside them as in the repository, so that their links hold
#   packages/ published beside the archives: the NuGet package, the Python wheel and the two
#             archives for hosts' tests (cmake/OrvReplayInstall.cmake), which alone hold the
#             replay build
# `cpack` makes the release from the same tree (cmake/OrvPublish.cmake). The DLL and the probe
# are signed on install when a certificate is given (ORV_SIGNING_CERT and ORV_SIGNING_KEY).

include(CMakePackageConfigHelpers)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ORV_PACKAGE_NAME OrvNativeSupport)
set(ORV_DOC_DIR share/doc/OrvNativeSupportX64)
set(ORV_CMAKE_DIR lib/cmake/${ORV_PACKAGE_NAME})

# MSVC's linker wants a short import library of its own format; llvm-dlltool makes one from the
# same .def that the DLL is linked with, so both import libraries name the same exports.
find_program(ORV_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)

# orv_msvc_import_library(DLL_NAME DEF_FILE): lib/DLL_NAME.lib in the build folder, made from
# DEF_FILE on every build that changes it; its path in ORV_MSVC_IMPORT_LIBRARY_<DLL_NAME>.
function(orv_msvc_import_library dll_name def_file)
  set(import_lib ${CMAKE_BINARY_DIR}/lib/${dll_name}.lib)
  set(ORV_MSVC_IMPORT_LIBRARY_${dll_name} ${import_lib} PARENT_SCOPE)
  add_custom_command(OUTPUT ${import_lib}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
    COMMAND ${ORV_LLVM_DLLTOOL} -m i386:x86-64 -d ${def_file} -l ${import_lib}
    DEPENDS ${def_file}
    VERBATIM)
  add_custom_target(${dll_name}_msvc_import_lib ALL DEPENDS ${import_lib})
endfunction()

orv_msvc_import_library(OrvNativeSupportX64 ${PROJECT_SOURCE_DIR}/NativeSupport/OrvNativeSupportX64.def)
install(FILES ${ORV_MSVC_IMPORT_LIBRARY_OrvNativeSupportX64} DESTINATION lib)

install(TARGETS OrvNativeSupportX64 orvprobe RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
install(FILES $<TARGET_FILE:OrvNativeSupportX64>.debug $<TARGET_FILE:orvprobe>.debug DESTINATION bin
  COMPONENT ${ORV_DEBUG_COMPONENT})
install(FILES ${PROJECT_SOURCE_DIR}/NativeSupport/OrvNativeSupportX64.h DESTINATION include)

# The same package config serves the Linux archive, where it gives the stored values alone.
set(ORV_PACKAGE_CONFIG ${CMAKE_BINARY_DIR}/${ORV_PACKAGE_NAME}Config.cmake)
set(ORV_PACKAGE_CONFIG_VERSION ${CMAKE_BINARY_DIR}/${ORV_PACKAGE_NAME}ConfigVersion.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/OrvNativeSupportConfig.cmake.in ${ORV_PACKAGE_CONFIG} @ONLY)
write_basic_package_version_file(${ORV_PACKAGE_CONFIG_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${ORV_PACKAGE_CONFIG} ${ORV_PACKAGE_CONFIG_VERSION} DESTINATION ${ORV_CMAKE_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/OrvReplayInstall.cmake)

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
  DESTINATION ${ORV_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${ORV_DOC_DIR}/docs)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${ORV_DOC_DIR}/samples)
# The stability contract: the reference machines, their values and the checker that replays them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/reference/ DESTINATION ${ORV_DOC_DIR}/reference
  PATTERN __pycache__ EXCLUDE)

# Authenticode signing on install. The values given here are defaults: an install script run as
# `cmake -DORV_SIGNING_CERT=... -P cmake_install.cmake` may name other files.
set(ORV_SIGNING_CERT "" CACHE FILEPATH "Code-signing certificate (PEM or DER) for the DLL and the probe")
set(ORV_SIGNING_KEY "" CACHE FILEPATH "Private key of the code-signing certificate")
set(ORV_SIGNING_PASSWORD_FILE "" CACHE FILEPATH "File holding the private key's password, if it has one")
set(ORV_SIGNING_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamping service for the signatures (optional)")
find_program(ORV_OSSLSIGNCODE osslsigncode)
set(signing_defaults "")
foreach(name ORV_SIGNING_CERT ORV_SIGNING_KEY ORV_SIGNING_PASSWORD_FILE ORV_SIGNING_TIMESTAMP_URL ORV_OSSLSIGNCODE)
  string(APPEND signing_defaults "if(NOT DEFINED ${name})\n  set(${name} [==[${${name}}]==])\nendif()\n")
endforeach()
install(CODE "${signing_defaults}include([==[${CMAKE_CURRENT_LIST_DIR}/SignInstalled.cmake]==])")

# The NuGet package, from the files installed (and signed) above.
include(${CMAKE_CURRENT_LIST_DIR}/OrvNuGet.cmake)

# After signing, so that the wheel carries the DLL as it was shipped.
include(${CMAKE_CURRENT_LIST_DIR}/OrvWheel.cmake)

orv_package_release(OrvNativeSupportX64 Orv OrvNativeSupportX64-${PROJECT_VERSION}-win64)
