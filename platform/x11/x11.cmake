# The X11 backend's build settings, included by platform/CMakeLists.txt when LUMIKO_BACKENDS lists x11.
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
target_link_libraries(lumiko_platform PUBLIC OpenGL::GLX X11::X11 X11::Xrandr X11::Xinerama X11::Xext X11::Xtst)
