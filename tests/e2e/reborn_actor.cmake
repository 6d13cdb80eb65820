# An actor destroyed by its own key-up action and made again by Create Actor: with no actor of the
# name left, the record is read from the game file once more and that instance itself is placed
# where Create Actor says, so nothing reappears at the stored place. Its Key Down actions work again
# (its event set was released with the last actor and is attached anew). The last frame equals a
# project that stacks the marks by hand.
set(work ${BINARY_DIR}/e2e/reborn_actor)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)
foreach(name reborn_actor reborn_expected)
  pack_project(${name})
endforeach()

# The right arrow makes a mark and then destroys the actor; the space key makes it again at 50, 50.
set(input "5 key-down right\n6 key-up right\n11 key-down space\n12 key-up space\n")
string(APPEND input "14 key-down right\n15 key-up right\n17 key-down space\n18 key-up space\n")
string(APPEND input "20 key-down right\n21 key-up right\n")
replayed_frame_hash(reborn_expected 25 "" expected)
replayed_frame_hash(reborn_actor 25 "${input}" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the actor made again ends on another screen than the expected one: ${played} / ${expected}")
endif()
