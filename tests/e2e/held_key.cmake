# A key held for 10 frames moves an actor whose Key Down script steps it one pixel 11 pixels: the
# key going down runs the action, and every frame the key is held runs it again, the first frame
# included. An action that skips held keys runs once. The last frame equals a project placing both
# actors there by hand; holding the key a frame longer ends elsewhere.
set(work ${BINARY_DIR}/e2e/held_key)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name held_key held_key_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
endforeach()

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

last_frame_hash(held_key_expected "" expected)
# Held through frames 5 to 14.
last_frame_hash(held_key "5 key-down right\n15 key-up right\n" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the held key moved the actors elsewhere than expected: ${played} / ${expected}")
endif()
# The game remaps handheld key 400 to the right arrow: holding it reaches the same Key Down actions.
last_frame_hash(held_key "5 key-down 400\n15 key-up 400\n" remapped)
if(NOT remapped STREQUAL expected)
  message(FATAL_ERROR "handheld key 400 did not reach the right arrow's actions: ${remapped} / ${expected}")
endif()
last_frame_hash(held_key "5 key-down right\n16 key-up right\n" longer)
if(longer STREQUAL expected)
  message(FATAL_ERROR "holding the key a frame longer moved nothing more")
endif()
