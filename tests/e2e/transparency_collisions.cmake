# Transparency and collisions: three red probes move onto three green walls, and each probe's repeat-off
# Collision action leaves a blue mark below its wall. `Ghost` has opacity 0 (transparency 1, screen alpha
# 0) and must not collide: no mark. `Faint` has opacity 3, so a screen alpha just above 0, and collides.
# `Undrawn` is switched to Visibility State "don't draw only" when created: it is not drawn (the expected
# project leaves it out) but still collides. The last frame equals a project placing the results by hand.
set(work ${BINARY_DIR}/e2e/transparency_collisions)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)

expect_same_screen(transparency_collisions transparency_collisions_expected 30 5)
