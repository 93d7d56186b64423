# Cross-compiling Lumiko.scr for 32-bit Windows with MinGW-w64 (Debian's mingw-w64 packages).
# Nothing built for this target runs on this machine: 32-bit Wine needs 32-bit Linux support.
set(LUMIKO_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
