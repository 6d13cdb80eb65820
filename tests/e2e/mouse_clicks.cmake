# Replayed clicks: one passes through an actor without Mouse Button Down to the actor below it (whose
# action leaves a mark) and is released over empty space, which still reaches that actor's Mouse
# Button Up (a second mark); a drag moves its actor by exactly the mouse's displacement. The last
# frame equals a project placing the results by hand; without the clicks it does not.
set(work ${BINARY_DIR}/e2e/mouse_clicks)
set(tool ${BINARY_DIR}/tools/tessary-tool)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/clicks.input "5 mouse-down left 24 24\n6 mouse-up left 150 110\n7 mouse-down left 101 21\n8 mouse-move 111 41\n9 mouse-up left 111 41\n")
file(WRITE ${work}/none.input "")

function(run name input out)
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames 15 --input ${input}
                          --frame-hashes ${work}/${out}.hashes --data ${work}/${name}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${out}.hashes lines)
  list(GET lines -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

foreach(name mouse_clicks mouse_clicks_expected)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
endforeach()
run(mouse_clicks ${work}/clicks.input played)
run(mouse_clicks_expected ${work}/none.input expected)
run(mouse_clicks ${work}/none.input idle)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the clicked game ends on another screen than expected: ${played} / ${expected}")
endif()
if(idle STREQUAL expected)
  message(FATAL_ERROR "the game ends on the expected screen without any click")
endif()
