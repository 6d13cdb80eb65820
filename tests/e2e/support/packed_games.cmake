# Packing fixture projects, playing them headless and checking what they draw or become. The including
# script sets `work` (its own folder under the build tree) before calling them; games are named by
# their packed file in ${work} without ".dat".

set(tool ${BINARY_DIR}/tools/tessary-tool)

# Packs tests/projects/<name> into ${work}/<name>.dat.
function(pack_project name)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}.dat --dat -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} exited with ${status}: ${errors}")
  endif()
endfunction()

# Packs tests/projects/<name> at format version `version` into ${work}/<name>-v<version>.dat.
function(pack_project_at name version)
  execute_process(COMMAND ${tool} pack ${SOURCE_DIR}/tests/projects/${name} -o ${work}/${name}-v${version}.dat
                          --dat -q --format-version ${version}
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pack ${name} at version ${version} exited with ${status}: ${errors}")
  endif()
endfunction()

# The hash of every frame of a headless run of `game` for `frames` frames, replaying `input` (the text
# of an input file; empty: none), as a list. The player writes "FRAME HASH" lines; only the hashes
# are kept, so that runs of different lengths compare by what they show. `out` names the result and
# the run's files (here and in the functions below).
function(replayed_frame_hashes game frames input out)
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
  list(LENGTH lines count)
  if(NOT count EQUAL frames)
    message(FATAL_ERROR "${game} drew ${count} frames, not ${frames}")
  endif()
  list(TRANSFORM lines REPLACE "^[0-9]+ " "")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# The same without input.
function(frame_hashes game frames out)
  replayed_frame_hashes(${game} ${frames} "" ${out})
  set(${out} "${${out}}" PARENT_SCOPE)
endfunction()

# The hash of the last frame of such a run.
function(replayed_frame_hash game frames input out)
  replayed_frame_hashes(${game} ${frames} "${input}" ${out})
  list(GET ${out} -1 last)
  set(${out} "${last}" PARENT_SCOPE)
endfunction()

function(last_frame_hash game frames out)
  replayed_frame_hash(${game} ${frames} "" ${out})
  set(${out} "${${out}}" PARENT_SCOPE)
endfunction()

# Fails unless the packed game `file` (in ${work}), unpacked into a project and packed again with the
# pack options that follow, gives the same file. The project is left in ${work}/<file>-project.
function(expect_repacked_unchanged file)
  execute_process(COMMAND ${tool} unpack ${work}/${file} -o ${work}/${file}-project -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "unpack ${file} exited with ${status}: ${errors}")
  endif()
  execute_process(COMMAND ${tool} pack ${work}/${file}-project -o ${work}/${file}-again ${ARGN} -q
                  RESULT_VARIABLE status ERROR_VARIABLE errors TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "packing the unpacked ${file} again exited with ${status}: ${errors}")
  endif()
  file(SHA256 ${work}/${file} first)
  file(SHA256 ${work}/${file}-again second)
  if(NOT first STREQUAL second)
    message(FATAL_ERROR "pack -> unpack -> pack changed ${file}")
  endif()
endfunction()

# Fails unless tests/projects/<name> packed at each format version that follows draws the same
# `frames` frames as at the first of them.
function(expect_same_frames_at_versions name frames)
  set(reference "")
  foreach(version ${ARGN})
    pack_project_at(${name} ${version})
    frame_hashes(${name}-v${version} ${frames} hashes)
    if(reference STREQUAL "")
      set(reference "${hashes}")
      set(first ${version})
    elseif(NOT hashes STREQUAL reference)
      message(FATAL_ERROR "${name} at version ${version} draws other frames than at ${first}:\n${hashes}\n${reference}")
    endif()
  endforeach()
endfunction()
