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

# Programs of either target run under Wine, and ctest starts them through it: 64-bit ones with the
# 64-bit loader, 32-bit ones with the 32-bit one (Debian's wine32, where the kernel runs 32-bit
# programs).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  if(LUMIKO_MINGW_TRIPLET MATCHES "^x86_64")
    set(lumiko_wine_loader wine64)
  else()
    set(lumiko_wine_loader wine)
  endif()
  find_program(LUMIKO_WINE_LOADER NAMES ${lumiko_wine_loader} PATHS /usr/lib/wine NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH)
  if(LUMIKO_WINE_LOADER)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${LUMIKO_WINE_LOADER})
  endif()
endif()
