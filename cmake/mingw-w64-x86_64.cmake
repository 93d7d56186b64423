# Cross-compiling Lumiko.scr for 64-bit Windows with MinGW-w64 (Debian's mingw-w64 packages).
# Test programs run under Wine on this machine.
set(LUMIKO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
