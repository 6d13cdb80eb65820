#pragma once
// "format": the game file's format and writer versions and the resource archive's version and
// header values. Read first: every later section writes for these versions.

#include "project/project_section.h"

namespace tessary {

class FormatSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
