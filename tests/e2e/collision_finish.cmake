# A ball moving right 4 pixels a frame through two 8 x 8 walls leaves one Collision Finish mark per wall,
# below itself on the first frame without overlap: x 68 for the wall at 60 (contact at 56, 60, 64) and
# 108 for the wall at 100. A second ball stops on its second wall and stays in contact, so it leaves
# the first wall's mark only.
set(work ${BINARY_DIR}/e2e/collision_finish)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)

expect_same_screen(collision_finish collision_finish_expected 50 20)
