# A game whose Draw Actor scripts write what they see with fopen and fprintf on their third frame:
# the actor record's size and member offsets, PI, the math helpers' edge cases, constants, getclone
# of a missing and of a live actor, the event actor's members, getactor and the coordinate
# conversions, getAllActorsInCollision from the event actor (a canvas touching a canvas and a
# sprite, then nothing once erased fully transparent), from an actor touching nothing and from
# a name that is no clone name; and a run ended by a pointer past its array given to screen_to_actor,
# which keeps what it wrote before. Both files are compared exactly with the .expected files here.
include(${SOURCE_DIR}/tests/e2e/support/script_output.cmake)
check_script_output(script_report 6 "" "report.txt=script_report.expected;hardening.txt=script_report_hardening.expected")
