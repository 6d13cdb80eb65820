#pragma once
// "actorVariables": the members the game adds to every actor's script record.

#include "project/project_section.h"

namespace tessary {

class ActorVariablesSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
