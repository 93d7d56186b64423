# The Wayland message box's picture (pango and cairo, fonts through fontconfig): a library of its
# own, so it builds and is tested on any Linux build, whichever backend the program uses.
# platform/CMakeLists.txt includes this file once it has found pangocairo (PkgConfig::PANGOCAIRO).
add_library(lumiko_wayland_boxpicture STATIC ${CMAKE_CURRENT_LIST_DIR}/wayland_boxpicture.cpp)
target_include_directories(lumiko_wayland_boxpicture PUBLIC ${PROJECT_SOURCE_DIR})
target_include_directories(lumiko_wayland_boxpicture PRIVATE ${LUMIKO_XKBCOMMON_INCLUDE_DIR})
target_link_libraries(lumiko_wayland_boxpicture PUBLIC PkgConfig::PANGOCAIRO)
