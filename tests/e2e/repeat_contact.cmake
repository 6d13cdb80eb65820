# Two balls move right, 4 pixels a frame, through two 8 x 8 walls each. Each frame of contact with a
# wall at x = 60 has the ball at x 56, 60 or 64 (overlap 4, 8, 4); the wall at 100 gives 96, 100, 104.
# The ball whose Collision action repeats leaves a mark below itself on each of those six frames; the
# one with repeat-off leaves one per contact (at 56 and 96), so the second wall runs it again after the
# first contact has finished.
set(work ${BINARY_DIR}/e2e/repeat_contact)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)

expect_same_screen(repeat_contact repeat_contact_expected 50 20)
