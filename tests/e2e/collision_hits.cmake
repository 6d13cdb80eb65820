# Collisions played out end on exactly the screen of a project that places the expected actors by hand:
# a ball moving right into a wall hits the wall's left side only (one faint mark, none of the right
# side) and the wall, destroyed by that collision, is gone within the same frame (a second frame of
# contact would stack a second mark); two triangles whose boxes overlap but whose pixels do not make
# no mark, two that share one pixel make one.
set(work ${BINARY_DIR}/e2e/collision_hits)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)

pack_project(collision_hits)
pack_project(collision_hits_expected)
last_frame_hash(collision_hits_expected 50 expected)
last_frame_hash(collision_hits 50 played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the collisions end on another screen than the expected one: ${played} / ${expected}")
endif()
# Before the ball reaches its target the screens must differ, or the comparison shows nothing.
last_frame_hash(collision_hits 10 early)
if(early STREQUAL expected)
  message(FATAL_ERROR "the game ten frames in already shows the end screen")
endif()
