# A build of a program puts its installation files beside it while they are missing, and
# keeps them as the user left them: in a small project built three times, the files are
# copied, an edited default.txt stays edited, and a removed one comes back.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/source)
file(WRITE ${WORK}/source/CMakeLists.txt "
cmake_minimum_required(VERSION 3.25)
project(installation_check LANGUAGES NONE)
include(${MODULE})
add_custom_target(program ALL)
installation_files(program ${INSTALL_DIR} \${CMAKE_BINARY_DIR} default.txt igs05.atx)
")

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${output}")
  endif()
endfunction()

function(expect name text)
  file(READ ${WORK}/build/${name} found)
  if(NOT found STREQUAL text)
    message(FATAL_ERROR "${name} after the build:\n${found}\nexpected:\n${text}")
  endif()
endfunction()

file(READ ${INSTALL_DIR}/default.txt defaults)
file(READ ${INSTALL_DIR}/igs05.atx antenna)
run(${CMAKE_COMMAND} -G ${GENERATOR} -S ${WORK}/source -B ${WORK}/build)
run(${CMAKE_COMMAND} --build ${WORK}/build)
expect(default.txt "${defaults}")
expect(igs05.atx "${antenna}")

file(WRITE ${WORK}/build/default.txt "edited by the user\n")
run(${CMAKE_COMMAND} --build ${WORK}/build)
expect(default.txt "edited by the user\n")
expect(igs05.atx "${antenna}")

file(REMOVE ${WORK}/build/default.txt)
run(${CMAKE_COMMAND} --build ${WORK}/build)
expect(default.txt "${defaults}")
file(REMOVE_RECURSE ${WORK})
