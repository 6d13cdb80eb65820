# The balls of head_on_bounce, twice, with a Physical Response that must refuse to act: mass type 5 on
# the upper pair, an event actor mass of 0 on the lower one. Nothing is pushed apart or bounced, so the
# balls pass through each other at their first velocities: after the 33 moves of frames 3 to 35 each
# Left ball is at 20 + 4 x 33 = 152 and each Right ball at 100 - 2 x 33 = 34.
set(work ${BINARY_DIR}/e2e/bounce_refused)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)

expect_same_screen(bounce_refused bounce_refused_expected 35 20)
