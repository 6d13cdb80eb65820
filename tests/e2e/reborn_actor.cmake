# An actor destroyed by its own key-up action and made again by Create Actor: with no actor of the
# name left, the record is read from the game file once more and that instance itself is placed
# where Create Actor says, so nothing reappears at the stored place. Its Key Down actions work again
# (its event set was released with the last actor and is attached anew). The last frame equals a
# project that stacks the marks by hand.
set(work ${BINARY_DIR}/e2e/reborn_actor)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name reborn_actor reborn_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
endforeach()

function(last_frame_hash game input out)
  file(WRITE ${work}/${out}.input "${input}")
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 25 --input ${work}/${out}.input
                          --frame-hashes ${work}/${out}.hashes --data ${work}/${game}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${game} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${out}.hashes lines)
  list(GET lines -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

# The right arrow makes a mark and then destroys the actor; the space key makes it again at 50, 50.
set(input "5 key-down right\n6 key-up right\n11 key-down space\n12 key-up space\n")
string(APPEND input "14 key-down right\n15 key-up right\n17 key-down space\n18 key-up space\n")
string(APPEND input "20 key-down right\n21 key-up right\n")
last_frame_hash(reborn_expected "" expected)
last_frame_hash(reborn_actor "${input}" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the actor made again ends on another screen than the expected one: ${played} / ${expected}")
endif()
