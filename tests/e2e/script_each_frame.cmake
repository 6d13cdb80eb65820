# A Draw Actor script stored without a function name (the player makes one up) runs on every frame, not
# only on the first: the dot it moves is somewhere else on frame 20 than on frame 10.
set(work ${BINARY_DIR}/e2e/script_each_frame)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/script_each_frame -o ${work}/game.dat --dat -q
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pack exited with ${status}: ${errors}")
endif()
execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 20 --frame-hashes ${work}/frames.hashes
                        --data ${work}/game.dat
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game exited with ${status}: ${errors}")
endif()
file(STRINGS ${work}/frames.hashes frames)
list(GET frames 9 tenth)
list(GET frames 19 twentieth)
string(REGEX REPLACE "^[0-9]+ " "" tenth "${tenth}")
string(REGEX REPLACE "^[0-9]+ " "" twentieth "${twentieth}")
if(tenth STREQUAL twentieth)
  message(FATAL_ERROR "frames 10 and 20 are the same picture: the Draw Actor script stopped running")
endif()
