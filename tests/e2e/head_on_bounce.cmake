# Two 8 x 8 balls on one row meet head-on and bounce through the Left ball's Physical Response
# (move both, specified masses 1 for Left and 2 for Right, event multiplier 0.5, collide multiplier 1).
#
# Their Create events, raised by the region check of frame 2, set xvelocity 4 (Left, from x 20) and -2
# (Right, from x 100), so frames 3 to 35 move them 33 times. After k moves they lie 80 - 6k apart and
# overlap once that is below 8: k = 13, Left at 72 and Right at 74, 2 pixels apart.
# The overlap is symmetric in y, so the gradient points along x: angle 0, normal n = (1, 0).
# Pushing apart moves Left by -0.5 and Right by +0.5 a step while they overlap: 6 steps reach a distance
# of 8 (Left 69, Right 77), well inside 0.7 x 8 = 5.6 pixels from where they started.
# Exchange along n: h = 2 (n.vc - n.ve) / (m1 + m2) = 2 (-2 - 4) / 3 = -4;
#   ve = 4 + m2 h = 4 - 8 = -4, vc = -2 - m1 h = -2 + 4 = 2; both below the limit 5.6 (and |v| below
#   0.7 x 8 for these square balls); times the multipliers: Left -2, Right 2.
# The 20 moves left after the contact frame end on Left 69 - 40 = 29, Right 77 + 40 = 117, where the
# expected project places them.
set(work ${BINARY_DIR}/e2e/head_on_bounce)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)

expect_same_screen(head_on_bounce head_on_bounce_expected 35 20)
# One frame more moves both balls once more, off the expected places.
last_frame_hash(head_on_bounce_expected 36 want)
last_frame_hash(head_on_bounce 36 later)
if(later STREQUAL want)
  message(FATAL_ERROR "the balls still rest on the expected places one frame later")
endif()
