# A timer of an actor that skips per-frame processing while out of view neither fires nor counts
# while the actor is away: the actor starts far right with a 100 ms timer counted 3, is brought into
# view after 500 ms, and only then makes its three marks, each just below it. The last frame equals a
# project that places it and the marks by hand.
set(work ${BINARY_DIR}/e2e/away_timer)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name away_timer away_timer_expected)
  pack_project(${name})
  last_frame_hash(${name} 40 last_${name})
endforeach()
if(NOT last_away_timer STREQUAL last_away_timer_expected)
  message(FATAL_ERROR "the away actor's timer made other marks: ${last_away_timer} / ${last_away_timer_expected}")
endif()
