# Helpers for games that must end on the screen of a project placing the expected actors by hand.
# The including script sets `work` (its own folder under the build tree) before calling them.

# Packs tests/projects/<name> into ${work}/<name>.dat.
function(pack_project name)
  execute_process(COMMAND ${BINARY_DIR}/tools/tessary-tool pack ${SOURCE_DIR}/tests/projects/${name}
                          -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
endfunction()

# The last frame's hash of a headless run of `game` for `frames` frames, replaying `input` (the text of
# an input file; empty: none). `out` names the result and the run's files.
function(replayed_frame_hash game frames input out)
  set(replay "")
  if(NOT input STREQUAL "")
    file(WRITE ${work}/${game}-${out}.input "${input}")
    set(replay --input ${work}/${game}-${out}.input)
  endif()
  execute_process(COMMAND ${PLAYER} --headless --fixed-clock --frames ${frames} ${replay}
                          --frame-hashes ${work}/${game}-${out}.hashes --data ${work}/${game}.dat
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${game} exited with ${status}: ${errors}")
  endif()
  file(STRINGS ${work}/${game}-${out}.hashes lines)
  list(GET lines -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

# The same without input.
function(last_frame_hash game frames out)
  replayed_frame_hash(${game} ${frames} "" result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Fails unless `game` run for `frames` frames ends on the last screen of `expected` run as long, and
# unless `game` run for `early` frames ends elsewhere (or the comparison would show nothing).
function(expect_same_screen game expected frames early)
  pack_project(${game})
  pack_project(${expected})
  last_frame_hash(${expected} ${frames} want)
  last_frame_hash(${game} ${frames} played)
  if(NOT played STREQUAL want)
    message(FATAL_ERROR "${game} ends on another screen than ${expected}: ${played} / ${want}")
  endif()
  last_frame_hash(${game} ${early} before)
  if(before STREQUAL want)
    message(FATAL_ERROR "${game} already shows the end screen after ${early} frames")
  endif()
endfunction()
