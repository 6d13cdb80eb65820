# Replayed clicks: one passes through an actor without Mouse Button Down to the actor below it (whose
# action leaves a mark) and is released over empty space, which still reaches that actor's Mouse
# Button Up (a second mark); a drag moves its actor by exactly the mouse's displacement. The last
# frame equals a project placing the results by hand; without the clicks it does not.
set(work ${BINARY_DIR}/e2e/mouse_clicks)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name mouse_clicks mouse_clicks_expected)
  pack_project(${name})
endforeach()
set(clicks "5 mouse-down left 24 24\n6 mouse-up left 150 110\n7 mouse-down left 101 21\n8 mouse-move 111 41\n9 mouse-up left 111 41\n")
replayed_frame_hash(mouse_clicks 15 "${clicks}" played)
last_frame_hash(mouse_clicks_expected 15 expected)
last_frame_hash(mouse_clicks 15 idle)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the clicked game ends on another screen than expected: ${played} / ${expected}")
endif()
if(idle STREQUAL expected)
  message(FATAL_ERROR "the game ends on the expected screen without any click")
endif()
