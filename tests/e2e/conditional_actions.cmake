# Conditional Actions decide their chains: the actions marked as belonging to a Conditional Action run
# only when its script ("x > 10;", "x < 10;") holds for the event actor, an ordinary action after them
# runs either way, and a chain ends at the next Conditional Action. Every frame equals a project that
# places the marks that must be made.
set(work ${BINARY_DIR}/e2e/conditional_actions)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name conditional_actions conditional_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 6 --frame-hashes ${work}/${name}.hashes
                          --data ${work}/${name}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  file(READ ${work}/${name}.hashes hashes_${name})
endforeach()
if(NOT hashes_conditional_actions STREQUAL hashes_conditional_expected)
  message(FATAL_ERROR "the chains made other marks than expected:\n${hashes_conditional_actions}\n"
                      "${hashes_conditional_expected}")
endif()
