# The text and canvas fixture (text actors in a font made from a PNG grid, a canvas actor with
# stored pixels that are partly never drawn) packed by the tool, played headless, and its screen
# compared with tests/golden/text_and_canvas_project.png. The golden picture is the screenshot of
# this run, checked by eye: "SCORE:" and "007" on one line, "AB" over "ABCDE", and a green frame
# with a red diagonal whose inside shows the background.
set(work ${BINARY_DIR}/e2e/text_and_canvas)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

pack_project(text_and_canvas)
execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 3 --screenshot ${work}/screen.png
                        --data ${work}/text_and_canvas.dat
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game exited with ${status}")
endif()
file(SHA256 ${work}/screen.png shown)
file(SHA256 ${SOURCE_DIR}/tests/golden/text_and_canvas_project.png expected)
if(NOT shown STREQUAL expected)
  message(FATAL_ERROR "the screen differs from tests/golden/text_and_canvas_project.png: see ${work}/screen.png")
endif()

# Unpacked, the font comes back as a grid and nothing as raw bytes; packed again, the same file.
expect_repacked_unchanged(text_and_canvas.dat --dat)
file(READ ${work}/text_and_canvas.dat-project/game.json unpacked)
if(unpacked MATCHES "\"raw\"" OR NOT EXISTS ${work}/text_and_canvas.dat-project/fonts/hud.png)
  message(FATAL_ERROR "the font was not unpacked as a grid")
endif()
