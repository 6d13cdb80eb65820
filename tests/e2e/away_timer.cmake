# A timer of an actor that skips per-frame processing while out of view neither fires nor counts
# while the actor is away: the actor starts far right with a 100 ms timer counted 3, is brought into
# view after 500 ms, and only then makes its three marks, each just below it. The last frame equals a
# project that places it and the marks by hand.
set(work ${BINARY_DIR}/e2e/away_timer)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name away_timer away_timer_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 40 --frame-hashes ${work}/${name}.hashes
                          --data ${work}/${name}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${name}.hashes lines)
  list(GET lines -1 last_${name})
endforeach()
if(NOT last_away_timer STREQUAL last_away_timer_expected)
  message(FATAL_ERROR "the away actor's timer made other marks: ${last_away_timer} / ${last_away_timer_expected}")
endif()
