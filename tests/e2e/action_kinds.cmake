# Actions of many kinds, each on its own actor, against a project that stores their results by hand:
# Change Animation Direction backward (stored: animated backward), Animation Finish stopping its
# animation on the last frame and running "Any Animation" once, Change Parent keeping the world
# position and riding the walking parent, Change Path on x from where the actor stands, Change Z
# Depth lifting an actor above a later one, Change Transparency to 0.75 (stored opacity 63) and, in
# every Draw Actor event, to 1 (not drawn). From frame 5, when the finished animation has stopped,
# every frame must be the same.
set(work ${BINARY_DIR}/e2e/action_kinds)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name action_kinds action_kinds_expected)
  pack_project(${name})
  frame_hashes(${name} 25 hashes)
  list(SUBLIST hashes 4 -1 from5_${name})
endforeach()
if(NOT from5_action_kinds STREQUAL from5_action_kinds_expected)
  message(FATAL_ERROR "the actions' results differ from the stored ones:\n${from5_action_kinds}\n"
                      "${from5_action_kinds_expected}")
endif()
