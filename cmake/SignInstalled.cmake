# Runs at install time, after the binaries are in place: signs the DLL and the probe with
# Authenticode when a certificate and its key are given, and does nothing otherwise. The replay
# DLL is never signed: a host that checks the signature must be able to tell it from the real one
# (it is not in the installed tree either, see cmake/OrvReplayInstall.cmake).

if(ORV_SIGNING_CERT STREQUAL "" AND ORV_SIGNING_KEY STREQUAL "")
  return()
endif()
if(ORV_SIGNING_CERT STREQUAL "" OR ORV_SIGNING_KEY STREQUAL "")
  message(FATAL_ERROR "signing needs both ORV_SIGNING_CERT and ORV_SIGNING_KEY")
endif()
if(NOT ORV_OSSLSIGNCODE)
  message(FATAL_ERROR "signing needs osslsigncode (Debian package osslsigncode)")
endif()

set(options -certs ${ORV_SIGNING_CERT} -key ${ORV_SIGNING_KEY} -h sha256 -n OrvNativeSupportX64)
if(NOT ORV_SIGNING_PASSWORD_FILE STREQUAL "")
  list(APPEND options -readpass ${ORV_SIGNING_PASSWORD_FILE})
endif()
if(NOT ORV_SIGNING_TIMESTAMP_URL STREQUAL "")
  list(APPEND options -ts ${ORV_SIGNING_TIMESTAMP_URL})
endif()

foreach(name OrvNativeSupportX64.dll orvprobe.exe)
  set(file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/${name}")
  execute_process(
    COMMAND ${ORV_OSSLSIGNCODE} sign ${options} -in ${file} -out ${file}.signed
    RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    file(REMOVE ${file}.signed)
    message(FATAL_ERROR "osslsigncode could not sign ${file}")
  endif()
  file(RENAME ${file}.signed ${file})
  message(STATUS "Signed: ${file}")
endforeach()
