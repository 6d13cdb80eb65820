# A game of scripts run every frame, compared exactly with what they write: a global-code variable
# (compiled when a script first fails to compile, as a packed game does) counting runs, the event
# actor's x written back each run, a declared actor member growing the Actor type (504 bytes) and
# reached both through getclone and by name, a run ended by a bounds error whose earlier write still
# reaches its actor, and a key replayed as input seen through getLastKey, getKeyText and
# GetKeyState.
include(${SOURCE_DIR}/tests/e2e/support/script_output.cmake)
check_script_output(script_life 6 "4 key-down a\n5 key-up a\n"
                    "life.txt=script_life.expected;keys.txt=script_life_keys.expected")
