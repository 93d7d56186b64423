# The X11 backend's build settings, included by platform/CMakeLists.txt for Linux builds.
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XFT REQUIRED IMPORTED_TARGET xft fontconfig)
target_link_libraries(lumiko_platform PUBLIC OpenGL::GL OpenGL::GLX OpenGL::GLU X11::X11 X11::Xrandr X11::Xinerama X11::Xext PkgConfig::XFT JPEG::JPEG)

# Gives the program `target` its version block, in its own ELF section where the version services
# find it (an object library: linked in whole, never dropped as an unreferenced archive member).
function(lumiko_add_resources target)
  if(TARGET lumiko_version_block)
    target_link_libraries(${target} PRIVATE lumiko_version_block)
  endif()
endfunction()
