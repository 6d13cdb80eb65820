#pragma once
// "fonts": bitmap fonts made from a PNG grid under fonts/ and a text file listing the character of
// each cell, with spacing or explicit advances, line height, keep-cut flag and blank code.

#include "project/project_section.h"

namespace tessary {

class FontsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
