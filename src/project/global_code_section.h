#pragma once
// "globalCode": named items of global script code, each with its text in game.json or in a file
// under scripts/.

#include "project/project_section.h"

namespace tessary {

class GlobalCodeSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

// A file name made of the safe characters of `name` ("item" when none are left).
std::string fileNameFor(const std::string &name);

}  // namespace tessary
