#pragma once
// "regions": activation regions, their world box and the keys of the actors placed in them.

#include "project/project_section.h"

namespace tessary {

class RegionsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
