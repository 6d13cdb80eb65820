# A key held for 10 frames moves an actor whose Key Down script steps it one pixel 11 pixels: the
# key going down runs the action, and every frame the key is held runs it again, the first frame
# included. An action that skips held keys runs once. The last frame equals a project placing both
# actors there by hand; holding the key a frame longer ends elsewhere.
set(work ${BINARY_DIR}/e2e/held_key)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)
foreach(name held_key held_key_expected)
  pack_project(${name})
endforeach()

replayed_frame_hash(held_key_expected 20 "" expected)
# Held through frames 5 to 14.
replayed_frame_hash(held_key 20 "5 key-down right\n15 key-up right\n" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the held key moved the actors elsewhere than expected: ${played} / ${expected}")
endif()
# The game remaps handheld key 400 to the right arrow: holding it reaches the same Key Down actions.
replayed_frame_hash(held_key 20 "5 key-down 400\n15 key-up 400\n" remapped)
if(NOT remapped STREQUAL expected)
  message(FATAL_ERROR "handheld key 400 did not reach the right arrow's actions: ${remapped} / ${expected}")
endif()
replayed_frame_hash(held_key 20 "5 key-down right\n16 key-up right\n" longer)
if(longer STREQUAL expected)
  message(FATAL_ERROR "holding the key a frame longer moved nothing more")
endif()
