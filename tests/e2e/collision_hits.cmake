# Collisions played out end on exactly the screen of a project that places the expected actors by hand:
# a ball moving right into a wall hits the wall's left side only (one faint mark, none of the right
# side) and the wall, destroyed by that collision, is gone within the same frame (a second frame of
# contact would stack a second mark); two triangles whose boxes overlap but whose pixels do not make
# no mark, two that share one pixel make one.
set(work ${BINARY_DIR}/e2e/collision_hits)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

function(pack_project name)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
endfunction()

# The last frame's hash of a run of `game` for `frames` frames.
function(last_frame_hash game frames out)
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames ${frames}
                          --frame-hashes ${work}/${game}-${frames}.hashes --data ${work}/${game}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${game} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${game}-${frames}.hashes lines)
  list(GET lines -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

pack_project(collision_hits)
pack_project(collision_hits_expected)
last_frame_hash(collision_hits_expected 50 expected)
last_frame_hash(collision_hits 50 played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the collisions end on another screen than the expected one: ${played} / ${expected}")
endif()
# Before the ball reaches its target the screens must differ, or the comparison shows nothing.
last_frame_hash(collision_hits 10 early)
if(early STREQUAL expected)
  message(FATAL_ERROR "the game ten frames in already shows the end screen")
endif()
