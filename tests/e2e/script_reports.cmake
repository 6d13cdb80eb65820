# Games whose scripts write what they see to report.txt with fopen/fprintf. Each is packed, run
# headless from an empty folder (a script's fopen of a plain name writes in the player's working
# folder) and its report compared line for line with the project's expected_report.txt.
set(work ${BINARY_DIR}/e2e/script_reports)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})

# NAME FRAMES MODE [INPUT] (with `extra_pack_options` added to the pack): MODE "dat" runs the player on a .dat file, "embedded" runs a player with the
# game appended to it (its global code then waits until a script first fails to compile); INPUT is a
# replayed input file's text.
function(check_report name frames mode)
  set(dir ${work}/${name}-${mode})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  if(mode STREQUAL "embedded")
    set(output ${dir}/game)
    set(pack_options --player ${PLAYER})
    set(run ${output})
  else()
    set(output ${dir}/game.dat)
    set(pack_options --dat)
    set(run ${PLAYER} --data ${output})
  endif()
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${output} ${pack_options} ${extra_pack_options} -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
  # A second game packed beside the first as `beside_game`.dat, for LoadGame.
  if(DEFINED beside_game)
    execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${beside_project} -o ${dir}/${beside_game}.dat
                            --dat -q RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "pack ${beside_project} exited with ${status}: ${errors}")
    endif()
  endif()
  set(replay "")
  if(ARGC GREATER 3)
    file(WRITE ${dir}/input.txt "${ARGV3}")
    set(replay --input ${dir}/input.txt)
  endif()
  execute_process(COMMAND ${run} --headless --fixed-clock --frames ${frames} ${replay}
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
    message(FATAL_ERROR "${name} (${mode}) reported\n${got}\ninstead of\n${expected}")
  endif()
endfunction()

check_report(script_probe 4 dat)
# Script records of format 9, the first to store the actors a script names, run the same.
set(extra_pack_options --format-version 9)
check_report(script_probe 4 dat)
set(extra_pack_options "")
# Right arrow held from frame 3, then 'a' pressed at frame 4 and let go at 6.
set(keys "3 key-down right\n4 key-down a\n6 key-up a\n")
check_report(script_members 6 dat "${keys}")
check_report(script_members 6 embedded "${keys}")

# Scripts that draw a warning fail the pack; kept on purpose, the player never runs them, while the
# scripts beside them run, and a conditional among them counts as false.
execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/script_failures -o ${work}/refused.dat --dat -q
                RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
if(status EQUAL 0 OR NOT errors MATCHES "scripts/warned.c:3: warning: Suspicious pointer conversion")
  message(FATAL_ERROR "a script with a warning was packed (${status}): ${errors}")
endif()
set(extra_pack_options --keep-failing-scripts)
check_report(script_failures 3 dat)
set(extra_pack_options "")
check_report(script_hardening 4 dat)

# The first game declares an actor variable and a global-code macro, then switches to the second
# (found beside the program), whose scripts see neither.
set(beside_project script_switch_second)
set(beside_game second)
check_report(script_switch_first 6 embedded)
