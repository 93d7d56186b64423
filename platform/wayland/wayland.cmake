# The Wayland backend's build settings (wl_display, layer-shell and xdg-shell surfaces, EGL,
# xkbcommon input, the compositor's key bindings held off), included by platform/CMakeLists.txt
# when LUMIKO_BACKENDS lists wayland, after this folder's sources went into lumiko_platform. The client code of the protocols it speaks is
# generated here with wayland-scanner. The message box's picture is shared (posix/boxpicture/).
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
  ${WAYLAND_PROTOCOLS_DIR}/staging/fractional-scale/fractional-scale-v1.xml
  ${WAYLAND_PROTOCOLS_DIR}/unstable/keyboard-shortcuts-inhibit/keyboard-shortcuts-inhibit-unstable-v1.xml)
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

target_sources(lumiko_platform PRIVATE ${wayland_generated})
# PUBLIC: the backend's tests reach the pieces, and their protocol headers, as the program does.
target_include_directories(lumiko_platform PUBLIC ${wayland_generated_dir})
target_link_libraries(lumiko_platform PUBLIC PkgConfig::WAYLAND OpenGL::GL OpenGL::EGL)
