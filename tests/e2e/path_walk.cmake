# Actors walking a 10-frame path: one on x only, one on x and y. After 25 steps each has wrapped
# twice and stands at index 5; every Path Finish left a faint dot under the actor (twice per wrap for
# the actor on both axes, once before and once after its x went back to the start). The last frame
# equals a project placing those actors and stacked dots by hand; one frame fewer or more differs.
set(work ${BINARY_DIR}/e2e/path_walk)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name path_walk path_walk_expected)
  pack_project(${name})
endforeach()

last_frame_hash(path_walk_expected 3 expected)
# The actors start at the first region check (frame 2) and step from frame 3 on: 25 steps.
last_frame_hash(path_walk 27 played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "after 25 steps the game shows another screen than expected: ${played} / ${expected}")
endif()
foreach(frames 26 28)
  last_frame_hash(path_walk ${frames} other)
  if(other STREQUAL expected)
    message(FATAL_ERROR "${frames} frames end on the screen of 27")
  endif()
endforeach()
