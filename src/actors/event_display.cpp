/*
 * Builds the text a person sees for an action's event: the event table's name, followed in
 * parentheses by the key the action stores, chosen by the event's key type.
 */
#include "actors/event_display.h"

namespace tessary {

std::string keyDisplay(int32_t key) { return std::to_string(key); }

std::string eventDisplay(const ActionRecord &action) {
    std::string text = eventDisplayText(action.eventNumber());
    // An empty text means the number is no event, and it is returned as it is.
    if (text.empty()) return text;
    EventKind kind = action.eventKind();
    std::string key;
    switch (eventKeyType(kind)) {
    case EventKeyType::none: return text;
    case EventKeyType::name:
        key = action.eventName().str();
        // For Collision the side comes first: side 1 against Rock gives "Top Side of Rock".
        if (kind == EventKind::collision) key = std::string(collisionSideText(action.collisionSide())) + " of " + key;
        break;
    case EventKeyType::keyCode: key = keyDisplay(action.keyCode()); break;
    case EventKeyType::button: key = mouseButtonText(action.mouseButton()); break;
    }
    return text + " (" + key + ")";
}

}  // namespace tessary
