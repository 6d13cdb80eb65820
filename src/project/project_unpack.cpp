#include "project/project_unpack.h"

#include "project/schema_check.h"

#include <system_error>

#include <unistd.h>

#include "project/project_section.h"

namespace tessary {

bool unpackGame(const GameContents &contents, ProjectFiles &files, ProjectError &error) {
    // Payloads are parsed under the names state the player reads them with.
    storedStringState() = contents.containerNames;
    Json game = Json::object();
    files.put("game.json", std::vector<uint8_t>());  // reserved before any section claims names
    UnpackContext context{contents, game, files, error};
    for (const ProjectSection *section : projectSections())
        if (!section->unpack(context)) return false;
    // A stored game may hold what a project cannot (a timer without a name, say): that is said
    // here, rather than written to a folder that pack then refuses.
    if (!checkAgainstSchema(game, error)) {
        error.message = "the game holds what a project cannot: " + error.message;
        return false;
    }
    files.put("game.json", game.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
    return true;
}

bool writeProjectFolder(const std::filesystem::path &target, const ProjectFiles &files, std::string &reason) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(target, ec) && !(fs::is_directory(target, ec) && fs::is_empty(target, ec))) {
        reason = target.string() + " exists and is not an empty folder";
        return false;
    }
    fs::path temporary = target;
    temporary += ".tmp-" + std::to_string(::getpid());
    fs::remove_all(temporary, ec);
    if (!fs::create_directories(temporary, ec) || !files.writeAll(temporary, reason)) {
        if (reason.empty()) reason = "cannot create " + temporary.string();
        fs::remove_all(temporary, ec);
        return false;
    }
    if (fs::exists(target, ec)) fs::remove(target, ec);
    fs::rename(temporary, target, ec);
    if (ec) {
        reason = "cannot create " + target.string() + ": " + ec.message();
        fs::remove_all(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace tessary
