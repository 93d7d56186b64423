# What both MinGW-w64 toolchain files share; they set LUMIKO_MINGW_TRIPLET first.
set(CMAKE_SYSTEM_NAME Windows)
# The POSIX thread model: GoogleTest needs std::mutex, which GCC 12's win32 model lacks. The
# program links its thread library statically, so it still needs no DLL of MinGW's.
set(CMAKE_C_COMPILER ${LUMIKO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LUMIKO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${LUMIKO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LUMIKO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# 64-bit programs run here under Wine; ctest starts them through it.
if(LUMIKO_MINGW_TRIPLET MATCHES "^x86_64" AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(LUMIKO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
  if(LUMIKO_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMIKO_WINE64})
  endif()
endif()
