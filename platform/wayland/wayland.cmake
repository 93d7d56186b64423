# The Wayland backend's build settings: the library lumiko_wayland (wl_display, layer-shell and
# xdg-shell surfaces, EGL, xkbcommon input), included by platform/CMakeLists.txt on Linux beside the
# X11 backend. The client code of the protocols it speaks is generated here with wayland-scanner.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client wayland-egl wayland-cursor egl xkbcommon)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
  message(FATAL_ERROR "The Wayland backend needs wayland-protocols and wayland-scanner (scripts/setup.sh installs them)")
endif()

set(wayland_protocol_files
  ${CMAKE_CURRENT_LIST_DIR}/protocols/wlr-layer-shell-unstable-v1.xml
  ${WAYLAND_PROTOCOLS_DIR}/stable/xdg-shell/xdg-shell.xml
  ${WAYLAND_PROTOCOLS_DIR}/stable/viewporter/viewporter.xml
  ${WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale/fractional-scale-v1.xml)
set(wayland_generated_dir ${CMAKE_CURRENT_BINARY_DIR}/wayland-protocols)
set(wayland_generated "")
foreach(xml ${wayland_protocol_files})
  get_filename_component(name ${xml} NAME_WE)
  set(header ${wayland_generated_dir}/${name}-client-protocol.h)
  set(glue ${wayland_generated_dir}/${name}-protocol.c)
  add_custom_command(OUTPUT ${header} ${glue}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${wayland_generated_dir}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${glue}
    DEPENDS ${xml} VERBATIM)
  list(APPEND wayland_generated ${header} ${glue})
endforeach()

file(GLOB wayland_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# The box's picture is a library of its own (boxpicture.cmake), built with pango's settings.
list(REMOVE_ITEM wayland_sources ${CMAKE_CURRENT_LIST_DIR}/wayland_boxpicture.cpp)
# WaylandBackend plugs the pieces into plat::Backend and needs the forms' NativeData/SetNativeData;
# it is built once the forms have them.
file(STRINGS ${PROJECT_SOURCE_DIR}/platform/Form.h form_native_setter REGEX "SetNativeData")
if(NOT form_native_setter)
  list(REMOVE_ITEM wayland_sources ${CMAKE_CURRENT_LIST_DIR}/wayland_backend.cpp)
endif()

add_library(lumiko_wayland STATIC ${wayland_sources} ${wayland_generated})
target_include_directories(lumiko_wayland PUBLIC ${PROJECT_SOURCE_DIR} ${wayland_generated_dir})
target_link_libraries(lumiko_wayland PUBLIC lumiko_platform lumiko_wayland_boxpicture PkgConfig::WAYLAND OpenGL::GL OpenGL::EGL)
