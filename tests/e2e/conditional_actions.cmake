# Conditional Actions decide their chains: the actions marked as belonging to a Conditional Action run
# only when its script ("x > 10;", "x < 10;") holds for the event actor, an ordinary action after them
# runs either way, and a chain ends at the next Conditional Action. Every frame equals a project that
# places the marks that must be made.
set(work ${BINARY_DIR}/e2e/conditional_actions)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name conditional_actions conditional_expected)
  pack_project(${name})
  frame_hashes(${name} 6 hashes_${name})
endforeach()
if(NOT hashes_conditional_actions STREQUAL hashes_conditional_expected)
  message(FATAL_ERROR "the chains made other marks than expected:\n${hashes_conditional_actions}\n"
                      "${hashes_conditional_expected}")
endif()
