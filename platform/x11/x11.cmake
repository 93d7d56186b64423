# The X11 backend's build settings, included by platform/CMakeLists.txt for Linux builds.
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(JPEG REQUIRED)
target_link_libraries(lumiko_platform PUBLIC OpenGL::GL OpenGL::GLX OpenGL::GLU X11::X11 X11::Xrandr X11::Xinerama X11::Xext JPEG::JPEG)
