# A game that was asked for and does not load: one "cannot load the game" line on standard error and
# exit status 1, never the status of a game that ran. The same container whole still plays (status 0).
set(work ${BINARY_DIR}/e2e/player_load_failures)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/screen_compare.cmake)

pack_project(minimal)
# The container cut short, a text file, a packed container given as a bare game file.
file(SIZE ${work}/minimal.dat size)
math(EXPR cut "${size} - 20")
execute_process(COMMAND head -c ${cut} ${work}/minimal.dat OUTPUT_FILE ${work}/cut.dat RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot cut the container")
endif()
file(WRITE ${work}/text.gam "not a game\n")

set(cases "--data|${work}/minimal.dat=0"
          "--data|${work}/cut.dat=1"
          "--data|${work}/missing.dat=1"
          "--data|${work}/text.gam=1"
          "${work}/text.gam=1"
          "${work}/minimal.dat=1"
          "${work}/missing/game.gam=1")
foreach(case ${cases})
  string(REGEX MATCH "^(.*)=([0-9]+)$" _ "${case}")
  string(REPLACE "|" ";" args "${CMAKE_MATCH_1}")
  set(expected "${CMAKE_MATCH_2}")
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 3 ${args}
                  WORKING_DIRECTORY ${work} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "'${args}' exited with ${status}, expected ${expected}: ${errors}")
  endif()
  if(expected EQUAL 1 AND NOT errors MATCHES "^cannot load the game: [^\n]+\n$")
    message(FATAL_ERROR "'${args}' did not say in one line why the game did not load: '${errors}'")
  endif()
endforeach()
