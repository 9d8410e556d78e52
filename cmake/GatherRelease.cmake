# Run by cpack once it has made the archives (CPACK_POST_BUILD_SCRIPTS): puts them and every other
# published file in the package folder, which then holds those files and nothing else, and
# writes SHA256SUMS over all of them (cmake/OrvPublish.cmake says what is published).
# CPACK_PACKAGE_FILES names the archives just made, in cpack's scratch folder; the CPACK_ORV_
# variables come from cmake/OrvPublish.cmake.

set(out ${CPACK_ORV_PACKAGE_DIR})
file(MAKE_DIRECTORY ${out})
set(published "")
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${archive} NAME)
  list(APPEND published ${out}/${name})
endforeach()

# A file of packages/ installed in an archived component would be published twice, once inside
# the main archive; cpack is stopped with the way out instead.
file(GLOB_RECURSE archived LIST_DIRECTORIES false
  ${CPACK_TEMPORARY_DIRECTORY}/*/${CPACK_ORV_PUBLISH_DIR}/*
  ${CPACK_TEMPORARY_DIRECTORY}/*/*/${CPACK_ORV_PUBLISH_DIR}/*)
if(archived)
  message(FATAL_ERROR "these files of ${CPACK_ORV_PUBLISH_DIR}/ went into an archive: ${archived}\n"
    "install them in the component ${CPACK_ORV_PUBLISH_COMPONENT} (orv_publish, cmake/OrvPublish.cmake)")
endif()

# What an earlier run left in the folder (another version's archives, its packages, its
# SHA256SUMS, the scratch folder of a cpack that worked there) is not part of this release.
file(GLOB leftovers LIST_DIRECTORIES true ${out}/*)
foreach(entry IN LISTS leftovers)
  if(NOT entry IN_LIST published)
    file(REMOVE_RECURSE ${entry})
  endif()
endforeach()
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  file(COPY ${archive} DESTINATION ${out})
endforeach()

# The files of packages/ as a whole install lays them out: some are made at install time from
# the installed binaries, so they are made over the very tree the archives hold (each of its
# components under its top folder), with the component Packages alone installed over it. A second
# full install would sign the binaries again, and each signature carries its own time: the DLL
# in a host package would not be the DLL of the main archive.
set(stage ${CPACK_TOPLEVEL_DIRECTORY}/published-files)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
file(GLOB archived_trees LIST_DIRECTORIES true ${CPACK_TEMPORARY_DIRECTORY}/*/*)
foreach(tree IN LISTS archived_trees)
  if(IS_DIRECTORY ${tree})
    file(COPY ${tree}/ DESTINATION ${stage})
  endif()
endforeach()
execute_process(COMMAND ${CPACK_ORV_CMAKE_COMMAND} --install ${CPACK_ORV_BUILD_DIR} --prefix ${stage}
          --component ${CPACK_ORV_PUBLISH_COMPONENT}
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the install for the published files failed:\n${log}")
endif()
file(GLOB entries LIST_DIRECTORIES true ${stage}/${CPACK_ORV_PUBLISH_DIR}/*)
foreach(entry IN LISTS entries)
  get_filename_component(name ${entry} NAME)
  if(IS_DIRECTORY ${entry})
    message(FATAL_ERROR "${CPACK_ORV_PUBLISH_DIR}/${name} is a folder: only files are published")
  endif()
  if(EXISTS ${out}/${name})
    message(FATAL_ERROR "${CPACK_ORV_PUBLISH_DIR}/${name} has the name of an archive of the release")
  endif()
  file(COPY ${entry} DESTINATION ${out})
  list(APPEND published ${out}/${name})
endforeach()

set(sums "")
list(SORT published)
foreach(file IN LISTS published)
  file(SHA256 ${file} sum)
  get_filename_component(name ${file} NAME)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${out}/SHA256SUMS "${sums}")
list(LENGTH published count)
message(STATUS "CPack: ${count} published files in ${out}, each with its SHA-256 in SHA256SUMS")
