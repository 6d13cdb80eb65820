#pragma once
// "files": the embedded files (sounds, music, data files) under the name the game opens them by,
// each kept in the project under files/.

#include "project/project_section.h"

namespace tessary {

class FilesSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

// Where a file the game opens as `name` lives in the project by default: files/ and the name with '/'.
std::string defaultProjectFile(const std::string &name);

}  // namespace tessary
