#pragma once
// "actors": stored actors field by field, with animations, sequences, tiles and a canvas's pixels
// as a PNG. Records that do not read back to the same bytes stay under "records".

#include <optional>

#include "data/stored_actor_record.h"
#include "project/project_section.h"

namespace tessary {

class ActorsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

// The record read from a stored actor, when it reads whole and writes back to the same bytes.
std::optional<StoredActorRecord> describedActor(const StoredRecord &record, const GameContents &contents);

}  // namespace tessary
