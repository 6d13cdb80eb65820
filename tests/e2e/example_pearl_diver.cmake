# The example game plays its recorded demo headless on the fixed clock; the hashes of the frames listed in
# tests/golden/pearl-diver-demo.hashes must match. After an intended change to the game or the player,
# scripts/rerecord-example writes that file (and docs/screenshot.png) again.
set(game ${BINARY_DIR}/examples/pearl-diver)
set(golden ${SOURCE_DIR}/tests/golden/pearl-diver-demo.hashes)
set(work ${BINARY_DIR}/e2e/example_pearl_diver)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
if(NOT EXISTS ${game})
  message(FATAL_ERROR "${game} is missing: the build packs it (target example-pearl-diver)")
endif()
# The game keeps its best score in a file beside the program: a copy in the work folder starts from none.
file(COPY ${game} DESTINATION ${work})
set(game ${work}/pearl-diver)

execute_process(COMMAND ${game} --headless --fixed-clock --frames 3000
                        --input ${SOURCE_DIR}/examples/pearl-diver/demo.input
                        --frame-hashes ${work}/frames.hashes
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 300)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the example exited with ${status}: ${output}${errors}")
endif()

file(STRINGS ${work}/frames.hashes played)
file(STRINGS ${golden} expected REGEX "^[0-9]+ [0-9a-f]+$")
list(LENGTH expected count)
if(count EQUAL 0)
  message(FATAL_ERROR "${golden} lists no frames")
endif()
set(mismatches "")
foreach(line ${expected})
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 frame)
  set(found ${played})
  list(FILTER found INCLUDE REGEX "^${frame} ")
  if(NOT found)
    string(APPEND mismatches "\n  frame ${frame}: not drawn")
  elseif(NOT found STREQUAL line)
    string(APPEND mismatches "\n  expected ${line}, drew ${found}")
  endif()
endforeach()
if(mismatches)
  message(FATAL_ERROR "the demo drew other frames than recorded:${mismatches}\n"
                      "If the change was intended, run scripts/rerecord-example.")
endif()

# The demo beats the best score of no earlier dive, so it saves it beside the program; a second start
# loads it and shows it on the panel as soon as the dive starts (the start-up actors come with the
# first region check, on the second frame).
if(NOT EXISTS ${work}/pearl-diver.sav)
  message(FATAL_ERROR "the demo saved no best score beside the game (${work}/pearl-diver.sav)")
endif()
execute_process(COMMAND ${game} --headless --fixed-clock --frames 3 --frame-hashes ${work}/second.hashes
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the second start exited with ${status}: ${output}${errors}")
endif()
file(STRINGS ${work}/second.hashes second)
list(GET second 2 second)
list(GET played 2 first)
if(second STREQUAL first)
  message(FATAL_ERROR "the second start shows the same third frame as the first: the best score was not loaded")
endif()
