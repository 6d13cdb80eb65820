# The text and canvas fixture (text actors in a font made from a PNG grid, a canvas actor with
# stored pixels that are partly never drawn) packed by the tool, played headless, and its screen
# compared with tests/golden/text_and_canvas_project.png. The golden picture is the screenshot of
# this run, checked by eye: "SCORE:" and "007" on one line, "AB" over "ABCDE", and a green frame
# with a red diagonal whose inside shows the background.
set(work ${BINARY_DIR}/e2e/text_and_canvas)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/text_and_canvas -o ${work}/game.dat --dat -q
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pack exited with ${status}: ${errors}")
endif()
execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 3 --screenshot ${work}/screen.png
                        --data ${work}/game.dat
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
execute_process(COMMAND ${tool} unpack ${work}/game.dat -o ${work}/project -q RESULT_VARIABLE status TIMEOUT 60)
execute_process(COMMAND ${tool} pack ${work}/project -o ${work}/again.dat --dat -q RESULT_VARIABLE status2 TIMEOUT 60)
if(NOT status EQUAL 0 OR NOT status2 EQUAL 0)
  message(FATAL_ERROR "unpack or pack again failed: ${status} ${status2}")
endif()
file(SHA256 ${work}/game.dat first)
file(SHA256 ${work}/again.dat second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "pack -> unpack -> pack changed the game")
endif()
file(READ ${work}/project/game.json unpacked)
if(unpacked MATCHES "\"raw\"" OR NOT EXISTS ${work}/project/fonts/hud.png)
  message(FATAL_ERROR "the font was not unpacked as a grid")
endif()
