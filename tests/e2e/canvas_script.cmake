# A canvas drawn every frame by its Draw Actor script (a line of every pen size, single stamps, a
# line clipped at the canvas edge, a mark drawn between savecanvas and restorecanvas that must not
# show, a mark after a second restorecanvas that must), and texts changed by a script, by Set Text
# and through textNumber, packed by the tool, played headless, and its screen compared with
# tests/golden/canvas_script_project.png. The golden picture is the screenshot of this run, checked
# by eye: fifteen slanted strokes growing from one pixel to the widest pen, from magenta to yellow,
# on dark blue; a dotted white row; green stamps of sizes 3, 8 and 13 and a yellow one of size 4; a
# magenta line leaving the bottom edge; no red diagonal; below, "042" beside an untouched "007",
# "SET" and "NEXT".
set(work ${BINARY_DIR}/e2e/canvas_script)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/canvas_script -o ${work}/game.dat --dat -q
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pack exited with ${status}: ${errors}")
endif()
execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 5 --screenshot ${work}/screen.png
                        --frame-hashes ${work}/frames.txt --data ${work}/game.dat
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game exited with ${status}")
endif()
file(SHA256 ${work}/screen.png shown)
file(SHA256 ${SOURCE_DIR}/tests/golden/canvas_script_project.png expected)
if(NOT shown STREQUAL expected)
  message(FATAL_ERROR "the screen differs from tests/golden/canvas_script_project.png: see ${work}/screen.png")
endif()
# The script draws the same picture every frame: once drawn, the frames stay the same.
file(STRINGS ${work}/frames.txt lines)
list(GET lines -2 before)
list(GET lines -1 last)
string(REGEX REPLACE "^[0-9]+ " "" before "${before}")
string(REGEX REPLACE "^[0-9]+ " "" last "${last}")
if(NOT before STREQUAL last)
  message(FATAL_ERROR "the canvas changed between the last two frames: ${before} / ${last}")
endif()
