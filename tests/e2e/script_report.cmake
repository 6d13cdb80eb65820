# A game whose Draw Actor scripts write what they see with fopen and fprintf on their third frame:
# the actor record's size and member offsets, PI, the math helpers' edge cases, constants, getclone
# of a missing and of a live actor, the event actor's members, getactor and the coordinate
# conversions, getAllActorsInCollision from the event actor, from an actor touching nothing and from
# a name that is no clone name; and a run ended by a pointer past its array given to screen_to_actor,
# which keeps what it wrote before. Both files are compared exactly with the .expected files here.
set(work ${BINARY_DIR}/e2e/script_report)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/script_report -o ${work}/game.dat --dat -q
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pack exited with ${status}: ${errors}")
endif()
execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 6 --data ${work}/game.dat
                WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the game exited with ${status}")
endif()
foreach(pair "report.txt;script_report.expected" "hardening.txt;script_report_hardening.expected")
  list(GET pair 0 written)
  list(GET pair 1 expected)
  if(NOT EXISTS ${work}/${written})
    message(FATAL_ERROR "the scripts wrote no ${written}")
  endif()
  file(READ ${work}/${written} shown)
  file(READ ${SOURCE_DIR}/tests/e2e/${expected} wanted)
  if(NOT shown STREQUAL wanted)
    message(FATAL_ERROR "${written} differs from tests/e2e/${expected}:\n${shown}")
  endif()
endforeach()
