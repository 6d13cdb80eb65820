# Two clones sharing one event set whose Conditional Action ("x > 20;", kept inline: a condition is
# a text whose first ';' is its last character) runs the chained script only for the clone that
# passes it; and CreateActor from a Create script running the new actor's own Create script inside
# it, after which the outer script sees its own actor again and the new one's record.
include(${SOURCE_DIR}/tests/e2e/support/script_output.cmake)
check_script_output(script_nesting 6 ""
                    "conditional.txt=script_nesting_conditional.expected;nesting.txt=script_nesting.expected")
