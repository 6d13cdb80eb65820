#pragma once
// A stored actor record as game.json describes it, field by field, and back. Fields at their
// default are left out of the JSON.

#include "data/stored_actor_record.h"
#include "project/project_section.h"

namespace tessary {

Json actorToJson(const StoredActorRecord &record);
// Reads the fields of an actor whose JSON the schema has accepted. The canvas pixels are not read
// here (they come from a file).
StoredActorRecord actorFromJson(const Json &actor);

// "animated", "canvas", "axis", "view", "outlinedRegion", "filledRegion"; kinds past these by number.
Json actorKindJson(uint16_t kind);
uint16_t actorKindValue(const Json &kind);

}  // namespace tessary
