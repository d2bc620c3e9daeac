# The installation files beside a program: each is put there only while it is missing, so
# that a rebuild keeps the user's own default.txt, and a full antenna file put in place of
# the short one shipped.

# As a script: cmake -DFROM=<file> -DTO=<file> -P installation.cmake
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  if(NOT EXISTS "${TO}")
    file(COPY_FILE "${FROM}" "${TO}")
  endif()
  return()
endif()

# installation_files(<target> <from dir> <to dir> <file>...): every build of <target> first
# puts each missing <file> of <from dir> into <to dir>.
function(installation_files target from to)
  set(commands)
  foreach(f ${ARGN})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -DFROM=${from}/${f} -DTO=${to}/${f} -P
         ${CMAKE_CURRENT_FUNCTION_LIST_FILE})
  endforeach()
  add_custom_target(${target}_installation ${commands} VERBATIM)
  add_dependencies(${target} ${target}_installation)
endfunction()
