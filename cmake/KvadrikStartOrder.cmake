# kvadrik_start_order(TARGET ORDER_FILE)
# Links TARGET with the functions named in ORDER_FILE (one compiled section a line, written by
# tools/startorder.py) first in its code, so that what it runs from its start to sitting idle
# fills a few pages instead of being spread over all of them. The linker's own script for a
# position-independent executable is taken and the list put at the head of its code; with a
# linker that prints no such script the target links as it would without.
function(kvadrik_start_order target order_file)
  execute_process(COMMAND ${CMAKE_LINKER} -pie --verbose
    OUTPUT_VARIABLE verbose ERROR_QUIET RESULT_VARIABLE failed)
  set(head "    *(.text.unlikely .text.*_unlikely .text.unlikely.*)")
  string(FIND "${verbose}" "${head}" at)
  if(failed OR at EQUAL -1)
    message(STATUS "${target}: the linker gives no script to order the start-up code in")
    return()
  endif()
  string(REGEX REPLACE ".*\n=+\n(.*)\n=+\n.*" "\\1" script "${verbose}")

  # The C runtime's start code and the atexit that static objects register with run first.
  set(order "    *crt1.o(.text)\n    *crti.o(.text)\n    *crtbegin*.o(.text)\n")
  string(APPEND order "    *libc_nonshared.a:*(.text)\n")
  file(STRINGS ${order_file} sections REGEX "^\\.text\\.")
  foreach(section IN LISTS sections)
    string(APPEND order "    *(${section})\n")
  endforeach()
  string(REPLACE "${head}" "${order}${head}" script "${script}")

  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}.ld)
  file(WRITE ${out}.new "${script}")
  file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${order_file})
  target_link_options(${target} PRIVATE "LINKER:-T,${out}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${out})
  set_property(GLOBAL PROPERTY KVADRIK_START_ORDERED ON)
endfunction()
