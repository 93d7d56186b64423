# Run by CPack on the package's staged files before it packs them (CPACK_PRE_BUILD_SCRIPTS): every
# ELF file stripped as Debian's dh_strip strips one, of its symbols and debugging sections and of
# the .comment and .note sections no one reads (the compiler's version strings); a shared object
# keeps the symbols it exports (--strip-unneeded). The program's version block stays.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    continue()
  endif()
  set(options --remove-section=.comment --remove-section=.note)
  if(file MATCHES "\\.so$")
    list(APPEND options --strip-unneeded)
  endif()
  execute_process(COMMAND "${CPACK_LUMIKO_STRIP}" ${options} "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_LUMIKO_STRIP} ${options} ${file} failed: ${status}")
  endif()
endforeach()
