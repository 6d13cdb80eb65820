# tessary-script -E: preprocessed text on standard output, diagnostics on standard error exactly as
# the engine's error sink receives them, exit status 1 after an error.
set(TOOL ${BINARY_DIR}/tools/tessary-script)
if(NOT EXISTS ${TOOL})
  message(FATAL_ERROR "tessary-script has not been built: ${TOOL}")
endif()

function(expect_run name expected_out expected_err expected_rc)
  execute_process(COMMAND ${TOOL} ${ARGN} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT out STREQUAL expected_out)
    message(FATAL_ERROR "${name}: standard output\n[${out}]\nexpected\n[${expected_out}]")
  endif()
  if(NOT err STREQUAL expected_err)
    message(FATAL_ERROR "${name}: standard error\n[${err}]\nexpected\n[${expected_err}]")
  endif()
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "${name}: exit status ${rc}, expected ${expected_rc}")
  endif()
endfunction()

# (No semicolons in the texts: CMake would split the argument list there.)
expect_run(expansion "int a = 3 * 3\n" "" 0
           -E -e "#define SQ(x) x * x\nint a = SQ(3)")

# Units are read in order by one preprocessor: the first unit's macro is known to the second.
expect_run(units_in_order "1\n" "Error: line 2: undefined or invalid # directive\n" 1
           -E -e "#define A 1" -e "A\n#foo")

expect_run(warning_only "x\n" "Warning: Unrecognised pragma (nothing): STRING line  1\n" 0
           -E -e "#pragma nothing\nx")

set(dir ${BINARY_DIR}/e2e_script_preprocess_only)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/inc)
file(WRITE ${dir}/inc/lib.h "#define TWICE(v) (2 * (v))\n")
file(WRITE ${dir}/unit.c "#include <lib.h>\nint b = TWICE(1 +\n  2)\n#if 1 / 0\n#endif\n")
expect_run(file_unit "int b = (2 * (1 +   2))\n" "Error: line 4: Division by zero in #if\n" 1
           -E -I ${dir}/inc ${dir}/unit.c)
file(REMOVE_RECURSE ${dir})
