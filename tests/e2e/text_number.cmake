# A script setting textNumber on text actors whose text is "000": a whole 7 shows "007" (as wide as
# the text was), 2.5 shows "2.500000". The last frame equals a project writing those texts by hand.
set(work ${BINARY_DIR}/e2e/text_number)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

foreach(name text_number text_number_expected)
  pack_project(${name})
  frame_hashes(${name} 5 ${name})
endforeach()

list(GET text_number -1 played)
list(GET text_number_expected -1 expected)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the texts differ from the expected ones: ${played} / ${expected}")
endif()
list(GET text_number 0 first)
if(first STREQUAL played)
  message(FATAL_ERROR "no text was ever drawn")
endif()
