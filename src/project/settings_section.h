#pragma once
// "settings": resolution, frame rate, audio, mouse, key remaps, editor grid, background, view
// margin, description, window title and the depth the next new actor gets.

#include "project/project_section.h"

namespace tessary {

class SettingsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

}  // namespace tessary
