#pragma once
// "scripts": the game's script actions, each with its source in a file under scripts/ (or in
// game.json), the name of the function that wraps it and the actors it reaches by name.

#include <optional>

#include "authoring/script_record_writer.h"
#include "project/project_section.h"

namespace tessary {

class ScriptsSection : public ProjectSection {
public:
    bool pack(PackContext &context) const override;
    bool unpack(UnpackContext &context) const override;
};

// The script a stored record holds, when writing it again gives the very same bytes; otherwise the
// record stays under "records".
std::optional<ScriptRecordContent> describedScript(const StoredRecord &record, const GameContents &contents);

}  // namespace tessary
