# Cross-compiling Lumiko.scr for 32-bit Windows with MinGW-w64 (Debian's mingw-w64 packages).
# Test programs run under 32-bit Wine (Debian's wine32), where the kernel runs 32-bit programs.
set(LUMIKO_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
