#pragma once
// Small builders for actions and event sets, shared by the actor tests.

#include <string>

#include "actors/action_record.h"

namespace tessary::test {

inline ActionRecord makeAction(EventKind event, ActionKind kind, const char *target = "Event Actor") {
    ActionRecord a;
    a.setKind(kind);
    a.setText(action_field::target, RtString(target));
    a.setEventKind(event);
    return a;
}

inline ActionRecord namedEvent(EventKind event, const char *name, ActionKind kind = ActionKind::scriptEditor) {
    ActionRecord a = makeAction(event, kind);
    a.setText(action_field::eventName, RtString(name));
    return a;
}

inline ActionRecord keyEvent(EventKind event, int32_t key, bool repeatOff = false) {
    ActionRecord a = makeAction(event, ActionKind::scriptEditor);
    a.setI32(action_field::keyCode, key);
    a.setU8(action_field::keyRepeatOff, repeatOff ? 1 : 0);
    return a;
}

inline ActionRecord mouseEvent(EventKind event, uint8_t button, uint8_t drag) {
    ActionRecord a = makeAction(event, ActionKind::scriptEditor);
    a.setU8(action_field::mouseButton, button);
    a.setU8(action_field::mouseDrag, drag);
    return a;
}

// Tags an action so a test can tell actions apart after a round trip.
inline ActionRecord tagged(ActionRecord a, const char *tag) {
    a.setText(action_field::scriptName, RtString(tag));
    return a;
}

inline std::string tagOf(const ActionRecord &a) { return a.text(action_field::scriptName).str(); }

}  // namespace tessary::test
