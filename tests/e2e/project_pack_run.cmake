# A fixture project packed by tessary-tool into a runnable game: the game runs headless on the fixed
# clock and its screenshot has the project's resolution; unpacking and packing it again gives the
# same file.
set(work ${BINARY_DIR}/e2e/project_pack_run)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/minimal -o ${work}/minimal --player ${PLAYER} --quiet
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pack exited with ${status}: ${errors}")
endif()

execute_process(COMMAND ${work}/minimal --headless --fixed-clock --frames 5 --screenshot ${work}/shot.png
                RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the packed game exited with ${status}")
endif()
file(READ ${work}/shot.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 32 16 size)
# IHDR width and height, big-endian: 320 = 0x140, 200 = 0xc8.
if(NOT size STREQUAL "00000140000000c8")
  message(FATAL_ERROR "screenshot is not 320 x 200: ${size}")
endif()

expect_repacked_unchanged(minimal --player ${PLAYER})
