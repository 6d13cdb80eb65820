# Timers of two clones of one name run apart: each clone starts "tick" (counted 6) twice in its Create
# event, which starts it once; another actor's Destroy Timer of "tick" stops neither; a click on the
# first clone stops its timer after two expiries while the second clone's runs all six. Faint marks
# stack, so their shade shows how many expiries each clone had. The last frame equals a project that
# stacks the marks by hand; without the click it does not.
set(work ${BINARY_DIR}/e2e/twin_timers)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name twin_timers twin_timers_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
endforeach()

function(last_frame_hash game input out)
  file(WRITE ${work}/${out}.input "${input}")
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 40 --input ${work}/${out}.input
                          --frame-hashes ${work}/${out}.hashes --data ${work}/${game}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${game} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${out}.hashes lines)
  list(GET lines -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

# Expiries come every 100 ms, 3 1/3 frames of 30 ms: the second lands in frame 11, the third in 15.
last_frame_hash(twin_timers_expected "" expected)
last_frame_hash(twin_timers "12 mouse-down left 12 12\n13 mouse-up left 12 12\n" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the clones' timers end on another screen than the expected one: ${played} / ${expected}")
endif()
last_frame_hash(twin_timers "" unclicked)
if(unclicked STREQUAL expected)
  message(FATAL_ERROR "without the click the first clone's timer still stopped")
endif()
