# Pixels of alpha 0 inside a picture's runs are solid for collisions but not for the mouse. A red probe
# moves onto the see-through middle of `HoleyA` only (its opaque columns stay clear) and its repeat-off
# Collision action leaves one blue mark. A replayed click on those same see-through pixels must not reach
# `HoleyA` (its Mouse Button Down would leave a yellow mark), while a click on an opaque column of
# `HoleyB`, the same picture, does reach it. The last frame equals a project placing the results by hand;
# without the clicks, or before the probe arrives, it does not.
set(work ${BINARY_DIR}/e2e/alpha_pixels)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)

file(WRITE ${work}/clicks.input "3 mouse-down left 25 20\n4 mouse-up left 25 20\n5 mouse-down left 81 21\n6 mouse-up left 81 21\n")
file(WRITE ${work}/none.input "")

# The last frame's hash of `game` run for `frames` frames with the replayed `input`.
function(hash_with_input game input frames out)
  get_filename_component(tag ${input} NAME_WE)
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames ${frames} --input ${input}
                          --frame-hashes ${work}/${game}-${tag}-${frames}.hashes --data ${work}/${game}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${game} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${game}-${tag}-${frames}.hashes lines)
  list(GET lines -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

pack_project(alpha_pixels)
pack_project(alpha_pixels_expected)
hash_with_input(alpha_pixels_expected ${work}/none.input 30 expected)
hash_with_input(alpha_pixels ${work}/clicks.input 30 played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the clicked game ends on another screen than expected: ${played} / ${expected}")
endif()
hash_with_input(alpha_pixels ${work}/none.input 30 unclicked)
if(unclicked STREQUAL expected)
  message(FATAL_ERROR "the game ends on the expected screen without the click on an opaque pixel")
endif()
hash_with_input(alpha_pixels ${work}/clicks.input 5 early)
if(early STREQUAL expected)
  message(FATAL_ERROR "the game shows the end screen before the probe has arrived")
endif()
