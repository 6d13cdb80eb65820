# One game of event rules played from replayed keys ends on exactly the screen of a project that places
# the results by hand. Faint marks stack, so their shade shows how many were made:
# - Key Down of the right arrow, then of any key: the actor ends on the any-key animation.
# - Event Disable of two events at once (768) or of a bit that names no event (4) is refused, so both
#   presses mark; a disabled Key Down enabled again on key up marks only the second press; an
#   Event Enable of 3 is refused and the key stays masked.
# - A 5 ms timer counted 3 fires three times, never twice in one frame: its actor walks a path, and
#   the marks lie one expiry per two frames apart (30 ms frames, 33 ms at least between expiries).
# - A forever 100 ms timer destroyed by a 250 ms timer marks twice; a 150 ms timer counted 4 whose
#   Timer event is masked until it is clicked marks only its last two expiries.
# - Waiting actions of one delivery: at frames 2 and 3 only the first runs; both at frame 1 both run;
#   one at frames 1 and 3 runs once for each delivery.
# - "All Actors" with two senders expected runs once both have sent, a sender sending often counting
#   once; an Activation Event whose sender filter names another actor is never sent.
set(work ${BINARY_DIR}/e2e/event_rules)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

include(${CMAKE_CURRENT_LIST_DIR}/support/packed_games.cmake)
foreach(name event_rules event_rules_expected)
  pack_project(${name})
endforeach()

set(presses "5 key-down right\n8 key-up right\n12 key-down right\n13 key-up right\n")
replayed_frame_hash(event_rules_expected 40 "" expected)
replayed_frame_hash(event_rules 40 "${presses}14 mouse-down left 12 92\n15 mouse-up left 12 92\n" played)
if(NOT played STREQUAL expected)
  message(FATAL_ERROR "the played game ends on another screen than the expected one: ${played} / ${expected}")
endif()
# Each of these leaves out or moves one input, which must change some mark.
set(variants
    "without the click: the masked timer never runs its actions" "${presses}"
    "the click before the second expiry: three timer marks" "${presses}9 mouse-down left 12 92\n10 mouse-up left 12 92\n"
    "one press of the right arrow" "5 key-down right\n8 key-up right\n14 mouse-down left 12 92\n15 mouse-up left 12 92\n")
list(LENGTH variants count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET variants ${i} why)
  list(GET variants ${j} input)
  replayed_frame_hash(event_rules 40 "${input}" variant)
  if(variant STREQUAL expected)
    message(FATAL_ERROR "the game ends on the expected screen ${why}")
  endif()
endforeach()

# Event sets stored at older format versions: raw action records before 17, packed from 17, a skip
# byte from 28; the path `line` is written in each version's own layout, so the walker walks at every
# one. (Before 11 timers have no repeat count, before 10 no senders count.)
foreach(version 11 16 17 21 22 27 28 29)
  pack_project_at(event_rules ${version})
  replayed_frame_hash(event_rules-v${version} 40 "${presses}14 mouse-down left 12 92\n15 mouse-up left 12 92\n" atVersion)
  if(NOT atVersion STREQUAL expected)
    message(FATAL_ERROR "version ${version} ends on another screen than the expected one")
  endif()
endforeach()
