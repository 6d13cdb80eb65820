# A view scrolling from one activation region into the next and back: the second region's actor is
# created when the view comes over it, and the first's is deleted when its region leaves the view
# (its Destroy event leaves a mark). A timer then brings the view back: the first region's actor is
# made again from its record and the second's is deleted (its Destroy event leaves another mark).
# Frame 30 and the last frame equal projects placing the survivors by hand.
set(work ${BINARY_DIR}/e2e/two_regions)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name two_regions two_regions_expected two_regions_back_expected)
  pack_project(${name})
  frame_hashes(${name} 70 ${name})
endforeach()

list(GET two_regions 29 played)
list(GET two_regions_expected -1 expected)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "after scrolling the game shows another screen than expected: ${played} / ${expected}")
endif()
# Before scrolling the first region's actor is on the screen, so the frames differ.
list(GET two_regions 2 early)
if(early STREQUAL expected)
  message(FATAL_ERROR "the first region's actor was never shown")
endif()
list(GET two_regions -1 back)
list(GET two_regions_back_expected -1 expectedBack)
if(NOT back STREQUAL expectedBack)
  message(FATAL_ERROR "after scrolling back the game shows another screen than expected: ${back} / ${expectedBack}")
endif()
