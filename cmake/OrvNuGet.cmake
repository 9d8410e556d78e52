# The NuGet package Orv.NativeSupport and its symbols package, made by the install into
# <prefix>/packages/ (and so by cpack too) with `dotnet pack` of the assembly's project: both
# assemblies with their XML documentation, the build targets, the package's readme, and the
# installed DLL (signed by then, when a certificate is given). Two packs of one commit give the
# same bytes (dotnet/package/Orv.NativeSupport.Pack.targets).

if(NOT TARGET orv_dotnet_assembly)
  message(STATUS "No .NET assembly in this build: the install makes no NuGet package")
  return()
endif()

set(ORV_NUGET_ID Orv.NativeSupport)
get_target_property(dotnet_artifacts orv_dotnet_assembly ORV_DOTNET_ARTIFACTS)
get_target_property(dotnet_environment orv_dotnet_assembly ORV_DOTNET_ENVIRONMENT)
string(REPLACE ";" "]==] [==[" dotnet_environment "${dotnet_environment}")

install(CODE "
  set(prefix \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${prefix}/packages\")
  execute_process(
    COMMAND [==[${CMAKE_COMMAND}]==] -E env [==[${dotnet_environment}]==]
            [==[${ORV_DOTNET}]==] pack [==[${PROJECT_SOURCE_DIR}/dotnet/src/Orv.NativeSupport/Orv.NativeSupport.csproj]==]
            -c Release --artifacts-path [==[${dotnet_artifacts}]==] -nologo -v:q
            \"-p:OrvNativeDll=\${prefix}/bin/OrvNativeSupportX64.dll\" \"-p:OrvPackageOutput=\${prefix}/packages/\"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR \"dotnet pack could not make \${prefix}/packages/${ORV_NUGET_ID}.${PROJECT_VERSION}.nupkg:\\n\${output}\")
  endif()
  message(STATUS \"Packed: \${prefix}/packages/${ORV_NUGET_ID}.${PROJECT_VERSION}.nupkg and .snupkg\")
" COMPONENT ${ORV_PUBLISH_COMPONENT})  # published beside the archives, not inside the main one
