# The message box's picture (pango and cairo, fonts through fontconfig), for the X11 and Wayland
# backends alike: a library of its own, so it builds and is tested on any Linux build.
# platform/CMakeLists.txt includes this file once it has found pangocairo (PkgConfig::PANGOCAIRO).
add_library(lumiko_boxpicture STATIC ${CMAKE_CURRENT_LIST_DIR}/posix_boxpicture.cpp)
target_include_directories(lumiko_boxpicture PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(lumiko_boxpicture PUBLIC PkgConfig::PANGOCAIRO)
set_target_properties(lumiko_boxpicture PROPERTIES POSITION_INDEPENDENT_CODE ON)

# The program loads the picture as a module when it first shows a box (posix::OpenBoxModule), so
# pango, cairo and glib are not loaded at every start. Built beside the program (app/), where it
# looks first; installed in libexec/lumiko (cmake/Install.cmake), where it looks next.
add_library(lumiko_boxpicture_module MODULE ${CMAKE_CURRENT_LIST_DIR}/boxpicture_module.cpp)
target_link_libraries(lumiko_boxpicture_module PRIVATE lumiko_boxpicture)
set_target_properties(lumiko_boxpicture_module PROPERTIES OUTPUT_NAME lumiko-boxpicture PREFIX ""
                      LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/app)
