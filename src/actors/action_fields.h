#pragma once
// Every stored field of an action by name: the fields all actions have, the fields of each event's
// header and the parameters of each action kind. Project files and tools describe actions through
// this one table, so a field is named once and its offset and type come with it.

#include <cstdint>
#include <span>

#include "actors/action_kind.h"
#include "actors/event_kind.h"

namespace tessary {

enum class ActionFieldType { text, u8, u16, i32, u32, f64, frameList };

// What a text field names, so a tool can check that it exists.
enum class FieldReference { none, actor, animation, path, timer, script, file, font };

struct ActionFieldSpec {
    const char *name;
    ActionFieldType type;
    uint16_t offset;
    // Text fields: the bytes of the field. Frame lists: the 16-bit slots, with their count in the
    // byte two before the first slot.
    uint16_t width;
    FieldReference refers = FieldReference::none;
};

// Target, conditional membership and the waiting fields (all kinds but Activation Event, whose
// sender filter takes the waiting animation's place).
std::span<const ActionFieldSpec> commonActionFields(ActionKind kind);
std::span<const ActionFieldSpec> eventHeaderFields(EventKind kind);
std::span<const ActionFieldSpec> actionParameterFields(ActionKind kind);

// The names project files use: "changeAnimation", "keyDown" ...; null for a number without one.
const char *actionKindName(uint16_t kind);
const char *eventKindName(int32_t kind);
// The numbers back; -1 for an unknown name.
int32_t actionKindByName(const char *name);
int32_t eventKindByName(const char *name);

}  // namespace tessary
