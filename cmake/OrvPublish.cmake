# Every file a release publishes comes out of one place: `cpack` in the Windows build folder makes
# the archives, then cmake/GatherRelease.cmake puts them and the other published files in
# package/, which holds nothing else, and writes SHA256SUMS over all of them:
#   OrvNativeSupportX64-<version>-win64.zip        the installed tree, without debug files
#   OrvNativeSupportX64-<version>-win64-debug.zip  the debug files, at their paths in that tree
#   every file installed into packages/             published as it is (host packages, archives)
#   SHA256SUMS                                     sha256sum's format, one line for each of them
#
# To publish a file, install it into packages/ in the component Packages, which keeps it out of
# the main archive:  orv_publish(FILES <file>...)  or, for a file made at install time,
# install(CODE ... COMPONENT ${ORV_PUBLISH_COMPONENT}) writing into
# ${CMAKE_INSTALL_PREFIX}/${ORV_PUBLISH_DIR}. A plain `cmake --install` lays them out there too.

set(ORV_PUBLISH_DIR packages)
set(ORV_PUBLISH_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(ORV_PUBLISH_COMPONENT Packages)
# The debug files' component: in the debug archive, not in the main one.
set(ORV_DEBUG_COMPONENT Debug)

function(orv_publish)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "FILES")
  install(FILES ${arg_FILES} DESTINATION ${ORV_PUBLISH_DIR} COMPONENT ${ORV_PUBLISH_COMPONENT})
endfunction()

# orv_package_release(NAME VENDOR FILE_NAME): the CPack set-up of a release, for the project's
# install rules as they stand (called after they are all declared, or at least their components).
macro(orv_package_release name vendor file_name)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME ${name})
  set(CPACK_PACKAGE_VENDOR ${vendor})
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_FILE_NAME ${file_name})
  # cpack works in a scratch folder of its own (its _CPack_Packages/ and its copies of the
  # archives); cmake/GatherRelease.cmake puts the published files, and nothing else, in package/.
  set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack-scratch)
  set(CPACK_ORV_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
  # One archive of the tree without its debug files and one of the debug files, both under the
  # same top folder so that one unpacks over the other; packages/ is not archived.
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_ALL Unspecified ${ORV_DEBUG_COMPONENT})
  set(CPACK_ARCHIVE_UNSPECIFIED_FILE_NAME ${file_name})
  set(CPACK_ARCHIVE_DEBUG_FILE_NAME ${file_name}-debug)
  set(CPACK_POST_BUILD_SCRIPTS ${ORV_PUBLISH_CMAKE_DIR}/GatherRelease.cmake)
  set(CPACK_ORV_BUILD_DIR ${CMAKE_BINARY_DIR})
  set(CPACK_ORV_CMAKE_COMMAND ${CMAKE_COMMAND})
  set(CPACK_ORV_PUBLISH_DIR ${ORV_PUBLISH_DIR})
  set(CPACK_ORV_PUBLISH_COMPONENT ${ORV_PUBLISH_COMPONENT})
  include(CPack)
endmacro()
