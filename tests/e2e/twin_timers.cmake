# Timers of two clones of one name run apart: each clone starts "tick" (counted 6) twice in its Create
# event, which starts it once; another actor's Destroy Timer of "tick" stops neither; a click on the
# first clone stops its timer after two expiries while the second clone's runs all six. Faint marks
# stack, so their shade shows how many expiries each clone had. The last frame equals a project that
# stacks the marks by hand; without the click it does not.
set(work ${BINARY_DIR}/e2e/twin_timers)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)
foreach(name twin_timers twin_timers_expected)
  pack_project(${name})
endforeach()

# Expiries come every 100 ms, 3 1/3 frames of 30 ms: the second lands in frame 11, the third in 15.
replayed_frame_hash(twin_timers_expected 40 "" expected)
replayed_frame_hash(twin_timers 40 "12 mouse-down left 12 12\n13 mouse-up left 12 12\n" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the clones' timers end on another screen than the expected one: ${played} / ${expected}")
endif()
replayed_frame_hash(twin_timers 40 "" unclicked)
if(unclicked STREQUAL expected)
  message(FATAL_ERROR "without the click the first clone's timer still stopped")
endif()
