# Games whose scripts write what they see to report.txt with fopen/fprintf. Each is packed, run
# headless from an empty folder (a script's fopen of a plain name writes in the player's working
# folder) and its report compared line for line with the project's expected_report.txt.
set(work ${BINARY_DIR}/e2e/script_reports)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})

# NAME FRAMES [INPUT]: INPUT is a replayed input file's text.
function(check_report name frames)
  set(dir ${work}/${name})
  file(MAKE_DIRECTORY ${dir})
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${dir}/game.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  set(replay "")
  if(ARGC GREATER 2)
    file(WRITE ${dir}/input.txt "${ARGV2}")
    set(replay --input ${dir}/input.txt)
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames ${frames} ${replay} --data ${dir}/game.dat
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  if(NOT EXISTS ${dir}/report.txt)
    message(FATAL_ERROR "${name} wrote no report.txt")
  endif()
  file(READ ${dir}/report.txt got)
  file(READ ${SOURCE_DIR}/tests/projects/${name}/expected_report.txt expected)
  if(NOT got STREQUAL expected)
    message(FATAL_ERROR "${name} reported\n${got}\ninstead of\n${expected}")
  endif()
endfunction()

check_report(script_probe 4)
