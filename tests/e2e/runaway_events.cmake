# A Create event that creates its own kind, and two actors sending activation events to each other,
# stop at the nesting limit with a message instead of overflowing the stack. The game plays on: the
# chain of created actors stands as a band across the screen and a later timer still places its mark,
# as a project placing them by hand shows.
set(work ${BINARY_DIR}/e2e/runaway_events)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name runaway_events runaway_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 20 --frame-hashes ${work}/${name}.hashes
                          --data ${work}/${name}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  set(errors_${name} "${errors}")
  file(STRINGS ${work}/${name}.hashes lines_${name})
endforeach()

string(REGEX MATCHALL "Events nested more than 256 deep" refusals "${errors_runaway_events}")
list(LENGTH refusals count)
if(NOT count EQUAL 2)
  message(FATAL_ERROR "expected one message for each runaway, got:\n${errors_runaway_events}")
endif()
list(LENGTH lines_runaway_events frames)
if(NOT frames EQUAL 20)
  message(FATAL_ERROR "the game drew ${frames} frames, not 20")
endif()
list(GET lines_runaway_events -1 played)
list(GET lines_runaway_expected -1 expected)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the runaway game ends on another screen than the expected one: ${played} / ${expected}")
endif()
