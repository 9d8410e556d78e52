"""The release of the package, which is the release of the DLL it carries."""

# Kept equal to project(... VERSION) in the top CMakeLists.txt: configuring the build fails when
# the two differ, so a wheel never carries a DLL of another release under this number.
__version__ = "1.0.0"
