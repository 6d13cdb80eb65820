# The player without a game, headless on the fixed clock: exit 0, a 640 x 480 PNG, one hash line
# per frame, and the same hashes on a second run.
set(work ${BINARY_DIR}/e2e/player_headless_run)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(run 1 2)
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 30 --screenshot ${work}/out${run}.png
                          --frame-hashes ${work}/h${run}.txt
                  RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "run ${run} exited with ${status}")
  endif()
endforeach()

file(READ ${work}/out1.png header LIMIT 24 HEX)
string(SUBSTRING "${header}" 0 16 magic)
string(SUBSTRING "${header}" 32 16 size)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "screenshot is not a PNG: ${magic}")
endif()
# IHDR width and height, big-endian: 640 = 0x280, 480 = 0x1e0.
if(NOT size STREQUAL "00000280000001e0")
  message(FATAL_ERROR "screenshot is not 640 x 480: ${size}")
endif()

file(STRINGS ${work}/h1.txt lines1)
file(STRINGS ${work}/h2.txt lines2)
list(LENGTH lines1 count)
if(NOT count EQUAL 30)
  message(FATAL_ERROR "expected 30 hash lines, got ${count}")
endif()
list(GET lines1 0 first)
if(NOT first MATCHES "^1 [0-9a-f]+$")
  message(FATAL_ERROR "bad hash line: ${first}")
endif()
string(REGEX MATCH "[0-9a-f]+$" digits "${first}")
string(LENGTH "${digits}" digit_count)
if(NOT digit_count EQUAL 16)
  message(FATAL_ERROR "hash is not 16 hex digits: ${first}")
endif()
if(NOT lines1 STREQUAL lines2)
  message(FATAL_ERROR "two runs gave different hashes")
endif()
