# The Python wheel of the release: packages/orv_native_support-<version>-py3-none-win_amd64.whl,
# made at install time from python/ and the DLL just installed (and so signed, when the install
# signs), with Debian's pip, setuptools and wheel, offline and with fixed file times.

option(ORV_PYTHON_WHEEL "Make the Python wheel on install" ON)
if(NOT ORV_PYTHON_WHEEL)
  return()
endif()

# Debian's pip, setuptools and wheel work with Debian's own interpreter only; another python3
# first on PATH (pyenv, a virtual environment) may lack them or build with other versions.
find_program(ORV_WHEEL_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ORV_WHEEL_PYTHON)
  find_program(ORV_WHEEL_PYTHON NAMES python3 python)
endif()

# The wheel's version is the package's own; it must be the DLL's.
file(STRINGS ${PROJECT_SOURCE_DIR}/python/src/orv_native_support/_version.py version_line REGEX "^__version__ = ")
string(REGEX REPLACE "^__version__ = \"([^\"]*)\".*" "\\1" ORV_PYTHON_PACKAGE_VERSION "${version_line}")
if(NOT ORV_PYTHON_PACKAGE_VERSION STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "python/src/orv_native_support/_version.py says ${ORV_PYTHON_PACKAGE_VERSION}, "
                      "the project is ${PROJECT_VERSION}: make them equal")
endif()

set(wheel_settings "")
foreach(name ORV_WHEEL_PYTHON)
  string(APPEND wheel_settings "if(NOT DEFINED ${name})\n  set(${name} [==[${${name}}]==])\nendif()\n")
endforeach()
string(APPEND wheel_settings "set(ORV_PYTHON_SOURCE_DIR [==[${PROJECT_SOURCE_DIR}/python]==])\n")
string(APPEND wheel_settings "set(ORV_LICENSE_FILE [==[${PROJECT_SOURCE_DIR}/LICENSE]==])\n")
string(APPEND wheel_settings "set(ORV_WHEEL_WORK_DIR [==[${CMAKE_BINARY_DIR}/python-wheel]==])\n")
# Published beside the archives (cmake/OrvPublish.cmake), not inside the main one.
install(CODE "${wheel_settings}include([==[${CMAKE_CURRENT_LIST_DIR}/BuildWheel.cmake]==])"
  COMPONENT ${ORV_PUBLISH_COMPONENT})
