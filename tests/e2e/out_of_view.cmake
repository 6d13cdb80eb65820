# Leaving the view: an actor whose region left the view while it was on screen belongs to no region,
# so when it later leaves the view it is deleted (its Destroy event leaves a yellow mark) after one
# Out of Vision event (one blue mark). An actor of the region under the view, whose set skips it while
# out of view, survives leaving it and comes back when moved back. The last frame equals a project
# placing exactly those actors by hand.
set(work ${BINARY_DIR}/e2e/out_of_view)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name out_of_view out_of_view_expected)
  pack_project(${name})
  frame_hashes(${name} 100 ${name})
endforeach()

list(GET out_of_view -1 played)
list(GET out_of_view_expected -1 expected)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the game ends on another screen than expected: ${played} / ${expected}")
endif()
list(GET out_of_view 30 early)
if(early STREQUAL expected)
  message(FATAL_ERROR "the actors were never on screen before leaving it")
endif()
