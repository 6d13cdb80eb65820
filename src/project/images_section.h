#pragma once
// "images": sprite resources made from PNG files under images/, one file per frame or a sheet cut
// by a grid, with each frame's hot spot and step and each action's name and id.

#include "project/project_section.h"

namespace tessary {

class ImagesSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
