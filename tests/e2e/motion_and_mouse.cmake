# MoveTo stops exactly on its target; a MoveTo at velocity 0 never moves; actors follow the replayed
# mouse on x only, on y only and on both; an actor that hides itself and one not due at start-up are
# not drawn. The last frame equals a project placing the actors where they must end.
set(work ${BINARY_DIR}/e2e/motion_and_mouse)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)
foreach(name motion_and_mouse motion_and_mouse_expected)
  pack_project(${name})
endforeach()

replayed_frame_hash(motion_and_mouse_expected 20 "" expected)
replayed_frame_hash(motion_and_mouse 20 "4 mouse-move 100 70\n" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the game ends on another screen than expected: ${played} / ${expected}")
endif()
# Without the mouse the followers stay elsewhere.
replayed_frame_hash(motion_and_mouse 20 "" still)
if(still STREQUAL expected)
  message(FATAL_ERROR "the followers ended where the mouse was without a mouse")
endif()
