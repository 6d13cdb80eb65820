# A script setting textNumber on text actors whose text is "000": a whole 7 shows "007" (as wide as
# the text was), 2.5 shows "2.500000". The last frame equals a project writing those texts by hand.
set(work ${BINARY_DIR}/e2e/text_number)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

foreach(name text_number text_number_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 5 --frame-hashes ${work}/${name}.hashes
                          --data ${work}/${name}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${name}.hashes lines)
  list(GET lines -1 ${name})
  list(GET lines 0 ${name}_first)
endforeach()

if(NOT text_number STREQUAL text_number_expected)
  message(FATAL_ERROR "the texts differ from the expected ones: ${text_number} / ${text_number_expected}")
endif()
# Before the actors start the screen is empty in both.
string(REGEX REPLACE "^[0-9]+ " "" first "${text_number_first}")
string(REGEX REPLACE "^[0-9]+ " "" last "${text_number}")
if(first STREQUAL last)
  message(FATAL_ERROR "no text was ever drawn")
endif()
