# MoveTo stops exactly on its target; a MoveTo at velocity 0 never moves; actors follow the replayed
# mouse on x only, on y only and on both; an actor that hides itself and one not due at start-up are
# not drawn. The last frame equals a project placing the actors where they must end.
set(work ${BINARY_DIR}/e2e/motion_and_mouse)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name motion_and_mouse motion_and_mouse_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
endforeach()

# The last frame's hash of `game` with the replayed input `input` (empty: none).
function(last_frame_hash game input out)
  set(replay "")
  if(NOT input STREQUAL "")
    file(WRITE ${work}/${out}.input "${input}")
    set(replay --input ${work}/${out}.input)
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 20 ${replay}
                          --frame-hashes ${work}/${out}.hashes --data ${work}/${game}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${game} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${out}.hashes lines)
  list(GET lines -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

last_frame_hash(motion_and_mouse_expected "" expected)
last_frame_hash(motion_and_mouse "4 mouse-move 100 70\n" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the game ends on another screen than expected: ${played} / ${expected}")
endif()
# Without the mouse the followers stay elsewhere.
last_frame_hash(motion_and_mouse "" still)
if(still STREQUAL expected)
  message(FATAL_ERROR "the followers ended where the mouse was without a mouse")
endif()
