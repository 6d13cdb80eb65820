#pragma once
// "paths": the game's motion paths, each a list of key points with the frame count the path lasts
// and the settings the editing tool keeps with it.

#include <memory>

#include "actors/motion_path.h"
#include "project/project_section.h"

namespace tessary {

class PathsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

// The path a stored record holds, when it is stored under its own name and writing it again gives
// the very same bytes (every number finite, so game.json can hold it); otherwise the record stays
// under "records".
std::unique_ptr<MotionPath> describedPath(const StoredRecord &record, const GameContents &contents);

}  // namespace tessary
