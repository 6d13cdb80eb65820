# Pixels of alpha 0 inside a picture's runs are solid for collisions but not for the mouse. A red probe
# moves onto the see-through middle of `HoleyA` only (its opaque columns stay clear) and its repeat-off
# Collision action leaves one blue mark. A replayed click on those same see-through pixels must not reach
# `HoleyA` (its Mouse Button Down would leave a yellow mark), while a click on an opaque column of
# `HoleyB`, the same picture, does reach it. The last frame equals a project placing the results by hand;
# without the clicks, or before the probe arrives, it does not.
set(work ${BINARY_DIR}/e2e/alpha_pixels)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

set(clicks "3 mouse-down left 25 20\n4 mouse-up left 25 20\n5 mouse-down left 81 21\n6 mouse-up left 81 21\n")

pack_project(alpha_pixels)
pack_project(alpha_pixels_expected)
last_frame_hash(alpha_pixels_expected 30 expected)
replayed_frame_hash(alpha_pixels 30 "${clicks}" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the clicked game ends on another screen than expected: ${played} / ${expected}")
endif()
last_frame_hash(alpha_pixels 30 unclicked)
if(unclicked STREQUAL expected)
  message(FATAL_ERROR "the game ends on the expected screen without the click on an opaque pixel")
endif()
replayed_frame_hash(alpha_pixels 5 "${clicks}" early)
if(early STREQUAL expected)
  message(FATAL_ERROR "the game shows the end screen before the probe has arrived")
endif()
