/*
 * Gives each action kind number its display name through kNames, a table indexed from the first
 * kind to the last. An empty entry marks a kind that does nothing. Play Sound and Event Enable are
 * named by their flag byte at 72 instead of by the table.
 */
#include "actors/action_kind.h"

#include <iterator>

#include "actors/action_record.h"

namespace tessary {

namespace {

constexpr uint16_t kFirstKind = uint16_t(ActionKind::changeAnimation);
constexpr uint16_t kLastKind = uint16_t(ActionKind::physicalResponse);

// Indexed by kind - kFirstKind; the two kinds with a flag are named by actionDisplayName itself.
constexpr const char *kNames[] = {
    "Change Animation",
    "Change Animation Direction",
    "Change Path",
    "Collision State",
    "",
    "Change Transparency",
    "Change Parent",
    "",
    "",
    "Change Cursor",
    "Create Timer",
    "Destroy Timer",
    "Destroy Actor",
    "Create Actor",
    "Play Sound",
    "Visibility State",
    "",
    "",
    "Follow Mouse",
    "Script Editor",
    "Set Text",
    "Conditional Action",
    "Change Z Depth",
    "Event Enable",
    "To Anterior Position",
    "",
    "",
    "Move To",
    "Activation Event",
    "",
    "Physical Response",
};
// Ties the table to the enum range, 14 to 44, so it must have exactly 31 entries.
static_assert(std::size(kNames) == kLastKind - kFirstKind + 1);

}  // namespace

bool isActionKind(uint16_t number) { return number >= kFirstKind && number <= kLastKind; }

// A number is a no-op when its table entry is empty: 18 gives true, 14 gives false, and 45 gives
// false because it lies outside the range.
bool isNoOpActionKind(uint16_t number) { return isActionKind(number) && *kNames[number - kFirstKind] == '\0'; }

const char *actionDisplayName(const ActionRecord &action) {
    uint16_t number = action.kindNumber();
    if (!isActionKind(number)) return "";
    bool flag = action.u8(action_field::byteParameter) != 0;
    if (action.kind() == ActionKind::playSound) return flag ? "Play Music" : "Play Sound";
    if (action.kind() == ActionKind::eventEnable) return flag ? "Event Enable" : "Event Disable";
    return kNames[number - kFirstKind];
}

}  // namespace tessary
