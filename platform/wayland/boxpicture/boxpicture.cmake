# The Wayland message box's picture (pango and cairo, fonts through fontconfig): a library of its
# own, so it builds and is tested on any Linux build, whichever backend the program uses.
# platform/CMakeLists.txt includes this file once it has found pangocairo (PkgConfig::PANGOCAIRO).
add_library(lumiko_wayland_boxpicture STATIC ${CMAKE_CURRENT_LIST_DIR}/wayland_boxpicture.cpp)
target_include_directories(lumiko_wayland_boxpicture PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(lumiko_wayland_boxpicture PRIVATE ${LUMIKO_XKBCOMMON_INCLUDE_DIR})
target_link_libraries(lumiko_wayland_boxpicture PUBLIC PkgConfig::PANGOCAIRO)
set_target_properties(lumiko_wayland_boxpicture PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The program loads the picture as a module when it first shows a box on Wayland, so pango, cairo
# and glib are not loaded at every start. Built beside the program (app/), where it looks first;
# installed in libexec/lumiko (cmake/Install.cmake), where it looks next.
add_library(lumiko_boxpicture_module MODULE ${CMAKE_CURRENT_LIST_DIR}/boxpicture_module.cpp)
target_link_libraries(lumiko_boxpicture_module PRIVATE lumiko_wayland_boxpicture)
set_target_properties(lumiko_boxpicture_module PROPERTIES OUTPUT_NAME lumiko-boxpicture PREFIX ""
                      LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app)
