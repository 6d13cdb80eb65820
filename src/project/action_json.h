#pragma once
// One action as a game.json object and back: "on" holds the event and its key fields, "action" the
// kind, and every other key one stored field by its name. Bytes that no named field covers travel
// in "raw" as {offset, hex} patches, so an action read from a game goes back unchanged.

#include <string>

#include "actors/action_record.h"
#include "project/project_section.h"

namespace tessary {

Json actionToJson(const ActionRecord &action);
// False with `error` set at `where` (the action's JSON path) for a kind, event or field it does not know.
[[nodiscard]] bool actionFromJson(const Json &object, const std::string &where, ActionRecord &out, ProjectError &error);

}  // namespace tessary
