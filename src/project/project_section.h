#pragma once
// One kind of record of a project folder: its part of game.json and the files it names. A section
// turns its part into the writers' input when packing and writes it back from a container's
// contents when unpacking. Each kind lives in its own files and is listed once in projectSections().

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "project/game_build.h"
#include "project/project_error.h"
#include "project/project_folder.h"

namespace tessary {

using Json = nlohmann::ordered_json;

// Reports work that may take a while (image encoding) as a progress line.
class PackProgress {
public:
    virtual ~PackProgress() = default;
    // One more unit of `what` is done.
    virtual void step(const std::string &what) = 0;
};

struct PackContext {
    const Json &game;  // the whole game.json, already valid against the schema
    const ProjectFolder &folder;
    GameBuild &build;
    ProjectError &error;
    PackProgress *progress = nullptr;
};

struct UnpackContext {
    const GameContents &contents;
    Json &game;  // the game.json being written; each section adds its own keys
    ProjectFiles &files;
    ProjectError &error;
};

class ProjectSection {
public:
    virtual ~ProjectSection() = default;
    [[nodiscard]] virtual bool pack(PackContext &context) const = 0;
    [[nodiscard]] virtual bool unpack(UnpackContext &context) const = 0;
};

// Every section, in the order they read game.json and write it back.
const std::vector<const ProjectSection *> &projectSections();

// JSON path of an array element, for messages: jsonPath("/images", 2, "name") = "/images/2/name".
std::string jsonPath(const std::string &array, size_t index, const std::string &field = "");
// True (and remembers the name) when `name` was not in `names`; otherwise sets a duplicate error.
[[nodiscard]] bool claimName(std::set<std::string> &names, const std::string &name, const std::string &where,
                             ProjectError &error);

}  // namespace tessary
