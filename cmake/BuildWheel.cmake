# Runs at install time, after the DLL is installed and signed: copies the Python package with
# that DLL into a work folder of its own and builds the wheel into <prefix>/packages.

set(prefix "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(dll "${prefix}/bin/OrvNativeSupportX64.dll")
set(packages "${prefix}/packages")

# Found, not imported: pip imported before setuptools trips setuptools' distutils check.
execute_process(COMMAND ${ORV_WHEEL_PYTHON} -c
  "import importlib.util as u, sys; sys.exit(any(u.find_spec(m) is None for m in ('pip', 'setuptools', 'wheel')))"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the Python wheel needs pip, setuptools and wheel for ${ORV_WHEEL_PYTHON} "
                      "(Debian packages python3-pip python3-setuptools python3-wheel), "
                      "or configure with -DORV_PYTHON_WHEEL=OFF")
endif()

# One work folder per destination: installs to several prefixes may run at once.
string(MD5 destination_key "${prefix}")
set(stage "${ORV_WHEEL_WORK_DIR}/${destination_key}")
file(REMOVE_RECURSE "${stage}")

# The project's LICENSE goes with them: setuptools puts it into the wheel's metadata folder.
# Fixed permissions: the wheel records each file's mode, which must not follow the umask or the
# DLL's executable bit.
set(modes FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${ORV_PYTHON_SOURCE_DIR}/pyproject.toml" "${ORV_PYTHON_SOURCE_DIR}/setup.cfg"
          "${ORV_PYTHON_SOURCE_DIR}/README.md" "${ORV_LICENSE_FILE}" DESTINATION "${stage}" ${modes})
file(GLOB package_files "${ORV_PYTHON_SOURCE_DIR}/src/orv_native_support/*.py")
list(APPEND package_files "${ORV_PYTHON_SOURCE_DIR}/src/orv_native_support/py.typed" "${dll}")
file(COPY ${package_files} DESTINATION "${stage}/src/orv_native_support" ${modes})

file(GLOB stale "${packages}/orv_native_support-*.whl")
if(stale)
  file(REMOVE ${stale})
endif()
file(MAKE_DIRECTORY "${packages}")
# Offline, with no cache or configuration of the user's, and file times from SOURCE_DATE_EPOCH
# (1980-01-01, the earliest time a ZIP holds), so that two builds give the same bytes.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env HOME=${stage}/home PIP_CONFIG_FILE=/dev/null PYTHONDONTWRITEBYTECODE=1
          SOURCE_DATE_EPOCH=315532800
          ${ORV_WHEEL_PYTHON} -m pip wheel --no-build-isolation --no-deps --no-index --no-cache-dir
          --disable-pip-version-check --quiet --wheel-dir ${packages} ${stage}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${stage}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pip wheel failed:\n${output}")
endif()
file(GLOB wheel "${packages}/orv_native_support-*.whl")
message(STATUS "Python wheel: ${wheel}")
