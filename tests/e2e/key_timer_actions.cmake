# Keys (a handheld button among them, remapped to an arrow), timers, Create Actor and Destroy Actor played from replayed input end on exactly the screen of
# a project that places the expected actors by hand: faint marks stack, so their colour shows how many
# were made (four while the key was held, the first frame twice; one for an action that skips held
# keys; three timer expiries; a ring beside the hero on key up; the victim gone).
set(work ${BINARY_DIR}/e2e/key_timer_actions)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)

pack_project(key_timer_actions)
pack_project(key_timer_expected)
last_frame_hash(key_timer_expected 20 expected)
# The actors start at the first region check and take keys from the frame after it.
replayed_frame_hash(key_timer_actions 20 "5 key-down right\n8 key-up right\n10 key-down pocket_up\n11 key-up pocket_up\n" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the played game ends on another screen than the expected one: ${played} / ${expected}")
endif()
# One more held frame is one more mark: the screens must differ.
replayed_frame_hash(key_timer_actions 20 "5 key-down right\n9 key-up right\n10 key-down pocket_up\n11 key-up pocket_up\n" longer)
if(longer STREQUAL expected)
  message(FATAL_ERROR "holding the key a frame longer made no other mark")
endif()
# The handheld button left out: no mark of it.
replayed_frame_hash(key_timer_actions 20 "5 key-down right\n8 key-up right\n" noButton)
if(noButton STREQUAL expected)
  message(FATAL_ERROR "the handheld button made no mark")
endif()
# No key at all: no marks of keys, the victim stays.
last_frame_hash(key_timer_actions 20 idle)
if(idle STREQUAL expected)
  message(FATAL_ERROR "the game without keys ends like the one with keys")
endif()
