#pragma once
// "variables": the game's global variables, with their type, array size and save group.

#include "project/project_section.h"

namespace tessary {

class VariablesSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

// "integer", "real", "text" for the stored type numbers 0, 1, 2.
const char *variableTypeName(uint8_t type);
uint8_t variableTypeNumber(const std::string &name);

}  // namespace tessary
