# Create Actor with a parent, a path and a creator: a child made with "Event Actor" as parent rides on
# its walking parent, one made with a named parent sits in that parent's frame, an actor made with a
# path walks it from where it was made, and its Create event reaches its maker as "Creator Actor".
# Every frame equals a project that stores those actors, parents and paths by hand.
set(work ${BINARY_DIR}/e2e/create_actor)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name create_actor create_actor_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 25 --frame-hashes ${work}/${name}.hashes
                          --data ${work}/${name}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  file(READ ${work}/${name}.hashes hashes_${name})
endforeach()
if(NOT hashes_create_actor STREQUAL hashes_create_actor_expected)
  message(FATAL_ERROR "the created actors differ from the stored ones:\n${hashes_create_actor}\n"
                      "${hashes_create_actor_expected}")
endif()
