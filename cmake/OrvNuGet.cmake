# The NuGet package Orv.NativeSupport, made by the install into <prefix>/packages/ (and so by
# cpack too): the installed DLL (signed by then, when a certificate is given), the assembly with
# its XML documentation, the build targets and the package's readme. Debian's nuget 2.8.7 cannot
# pack it, so dotnet/package/make_nupkg.py writes the zip, with fixed times and order.

if(NOT TARGET orv_dotnet_assembly)
  message(STATUS "No .NET assembly (mcs or mono missing): the install makes no NuGet package")
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(ORV_NUGET_ID Orv.NativeSupport)
set(ORV_NUGET_FILE packages/${ORV_NUGET_ID}.${PROJECT_VERSION}.nupkg)
set(package_source ${PROJECT_SOURCE_DIR}/dotnet/package)
get_target_property(assembly orv_dotnet_assembly ORV_ASSEMBLY)
get_target_property(assembly_doc orv_dotnet_assembly ORV_DOC)
set(contents
  README.md=${package_source}/README.md
  lib/net462/Orv.NativeSupport.dll=${assembly}
  lib/net462/Orv.NativeSupport.xml=${assembly_doc}
  build/${ORV_NUGET_ID}.targets=${package_source}/Orv.NativeSupport.targets
  buildTransitive/${ORV_NUGET_ID}.targets=${package_source}/Orv.NativeSupport.targets)
string(REPLACE ";" "]==] [==[" contents "${contents}")

install(CODE "
  set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${prefix}/packages\")
  execute_process(
    COMMAND [==[${Python3_EXECUTABLE}]==] [==[${package_source}/make_nupkg.py]==]
            \"\${prefix}/${ORV_NUGET_FILE}\" ${ORV_NUGET_ID} ${PROJECT_VERSION} [==[${contents}]==]
            \"runtimes/win-x64/native/OrvNativeSupportX64.dll=\${prefix}/bin/OrvNativeSupportX64.dll\"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR \"could not make \${prefix}/${ORV_NUGET_FILE}\")
  endif()
  message(STATUS \"Packed: \${prefix}/${ORV_NUGET_FILE}\")
" COMPONENT ${ORV_PUBLISH_COMPONENT})  # published beside the archives, not inside the main one
