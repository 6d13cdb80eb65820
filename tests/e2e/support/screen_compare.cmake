# Checks for games that must end on the screen of a project placing the expected actors by hand.
include(${CMAKE_CURRENT_LIST_DIR}/packed_games.cmake)

# Fails unless `game` run for `frames` frames ends on the last screen of `expected` run as long, and
# unless `game` run for `early` frames ends elsewhere (or the comparison would show nothing).
function(expect_same_screen game expected frames early)
  pack_project(${game})
  pack_project(${expected})
  last_frame_hash(${expected} ${frames} want)
  last_frame_hash(${game} ${frames} played)
  if(NOT played STREQUAL want)
    message(FATAL_ERROR "${game} ends on another screen than ${expected}: ${played} / ${want}")
  endif()
  last_frame_hash(${game} ${early} before)
  if(before STREQUAL want)
    message(FATAL_ERROR "${game} already shows the end screen after ${early} frames")
  endif()
endfunction()
