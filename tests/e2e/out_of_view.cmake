# Leaving the view: an actor whose region left the view while it was on screen belongs to no region,
# so when it later leaves the view it is deleted (its Destroy event leaves a yellow mark) after one
# Out of Vision event (one blue mark). An actor of the region under the view, whose set skips it while
# out of view, survives leaving it and comes back when moved back. The last frame equals a project
# placing exactly those actors by hand.
set(work ${BINARY_DIR}/e2e/out_of_view)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name out_of_view out_of_view_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 100 --frame-hashes ${work}/${name}.hashes
                          --data ${work}/${name}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${name}.hashes lines)
  list(GET lines -1 last)
  string(REGEX REPLACE "^[0-9]+ " "" last "${last}")
  set(${name} "${last}")
  set(${name}_lines "${lines}")
endforeach()

if(NOT out_of_view STREQUAL out_of_view_expected)
  message(FATAL_ERROR "the game ends on another screen than expected: ${out_of_view} / ${out_of_view_expected}")
endif()
# Before the timers move the actors the screen is another one.
list(GET out_of_view_lines 30 early)
string(REGEX REPLACE "^[0-9]+ " "" early "${early}")
if(early STREQUAL out_of_view_expected)
  message(FATAL_ERROR "the actors were never on screen before leaving it")
endif()
