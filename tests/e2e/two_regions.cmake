# A view scrolling from one activation region into the next and back: the second region's actor is
# created when the view comes over it, and the first's is deleted when its region leaves the view
# (its Destroy event leaves a mark). A timer then brings the view back: the first region's actor is
# made again from its record and the second's is deleted (its Destroy event leaves another mark).
# Frame 30 and the last frame equal projects placing the survivors by hand.
set(work ${BINARY_DIR}/e2e/two_regions)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name two_regions two_regions_expected two_regions_back_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 70 --frame-hashes ${work}/${name}.hashes
                          --data ${work}/${name}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${name}.hashes ${name})
endforeach()

# Each line is "FRAME HASH": compare the hashes only.
function(hash_at list index out)
  list(GET ${list} ${index} line)
  string(REGEX REPLACE "^[0-9]+ " "" hash "${line}")
  set(${out} "${hash}" PARENT_SCOPE)
endfunction()

hash_at(two_regions 29 played)
hash_at(two_regions_expected -1 expected)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "after scrolling the game shows another screen than expected: ${played} / ${expected}")
endif()
# Before scrolling the first region's actor is on the screen, so the frames differ.
hash_at(two_regions 2 early)
if(early STREQUAL expected)
  message(FATAL_ERROR "the first region's actor was never shown")
endif()
hash_at(two_regions -1 back)
hash_at(two_regions_back_expected -1 expectedBack)
if(NOT back STREQUAL expectedBack)
  message(FATAL_ERROR "after scrolling back the game shows another screen than expected: ${back} / ${expectedBack}")
endif()
