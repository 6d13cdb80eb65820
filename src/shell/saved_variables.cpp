#include "shell/saved_variables.h"

#include <algorithm>
#include <cstring>

#include "data/container.h"
#include "data/data_file.h"
#include "data/keyed_table.h"
#include "data/path.h"
#include "data/stream.h"
#include "game/game_services.h"
#include "game/script_system.h"
#include "shell/atomic_file.h"
#include "shell/saved_variables_file.h"

namespace tessary {

namespace {

// The game's name for the file (backslashes, the program directory in front), as openDataFile takes it.
RtString gamePath(const RtString &programDirectory, const RtString &file) {
    const char *text = file.c_str();
    const char *last = std::max(std::strrchr(text, '/'), std::strrchr(text, '\\'));
    RtString name(last ? last + 1 : text);
    if (name.empty() || name == "." || name == "..") return RtString();
    return programDirectory.empty() ? name : programDirectory + "\\" + name;
}

SavedVariablesRead readFile(SDL_RWops *rw, std::vector<SavedVariable> &entries) {
    entries.clear();
    if (!rw) return SavedVariablesRead::notSavedVariables;
    SavedVariablesRead result = readSavedVariables(rw, entries);
    SDL_RWclose(rw);
    return result;
}

// A file already on disk may be replaced only when it is a saved-variables file itself: never a
// game, the program, or any other file a game names by mistake.
bool mayReplace(const std::string &diskFile) {
    SDL_RWops *rw = openDiskFile(diskFile.c_str(), "rb");
    if (!rw) return true;
    RWopsPtr file(rw);
    if (hasContainerTrailer(rw)) return false;
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    uint8_t marker[4] = {};
    return SDL_RWread(rw, marker, 1, 4) == 4 && u32At(marker) == kSavedVariablesMarker;
}

// Entries by name in the order they were first seen; a later entry of a name replaces the earlier.
class MergedEntries {
public:
    void put(SavedVariable entry) {
        if (size_t *slot = index_.find(entry.name)) {
            entries_[*slot] = std::move(entry);
            return;
        }
        index_.insert(entry.name, entries_.size());
        entries_.push_back(std::move(entry));
    }
    const std::vector<SavedVariable> &entries() const { return entries_; }

private:
    std::vector<SavedVariable> entries_;
    KeyedTable<RtString, size_t> index_;
};

// The group's variables, by name so that a save is the same from run to run.
std::vector<const GameVariableRecord *> groupVariables(GameServices &game, const RtString &group) {
    std::vector<const GameVariableRecord *> out;
    game.gameVariables().forEach([&](const RtString &, const GameVariableRecord &variable) {
        if (variable.saveGroup == group) out.push_back(&variable);
    });
    std::sort(out.begin(), out.end(), [](const GameVariableRecord *a, const GameVariableRecord *b) {
        return std::strcmp(a->name.c_str(), b->name.c_str()) < 0;
    });
    return out;
}

}  // namespace

std::string savedVariablesPath(const RtString &programDirectory, const RtString &file) {
    RtString path = gamePath(programDirectory, file);
    return path.empty() ? std::string() : diskPath(normalizePath(path).c_str());
}

void saveVars(GameServices &game, const RtString &programDirectory, const RtString &file, const RtString &group) {
    SDL_ClearError();
    RtString path = gamePath(programDirectory, file);
    if (path.empty()) return;
    MergedEntries merged;
    std::vector<SavedVariable> existing;
    // Of a damaged file, what could be read is kept.
    readFile(openDataFile(path, "rb"), existing);
    for (SavedVariable &entry : existing) merged.put(std::move(entry));
    SDL_ClearError();
    for (const GameVariableRecord *variable : groupVariables(game, group)) {
        std::span<uint8_t> storage = game.scriptSystem().gameVariableStorage(variable->name);
        if (storage.empty()) continue;
        merged.put({variable->name, variable->type, variable->arraySize, variable->saveGroup,
                    std::vector<uint8_t>(storage.begin(), storage.end())});
    }
    const std::vector<SavedVariable> &entries = merged.entries();
    // Past the count's range part of the file would be lost: the old file stays instead.
    if (entries.empty() || entries.size() > kMaxSavedVariables) return;
    std::string target = savedVariablesPath(programDirectory, file);
    if (!mayReplace(target)) return;
    // A file that cannot be written leaves the old one; the game is not told.
    [[maybe_unused]] bool saved = replaceFileAtomically(target, encodeSavedVariables(entries));
}

void loadVars(GameServices &game, const RtString &programDirectory, const RtString &file, const RtString &group) {
    SDL_ClearError();
    RtString path = gamePath(programDirectory, file);
    std::vector<SavedVariable> entries;
    // A damaged file loads nothing: half a group would be a state the game never saved.
    if (path.empty() || readFile(openDataFile(path, "rb"), entries) != SavedVariablesRead::complete) {
        SDL_ClearError();
        return;
    }
    for (const SavedVariable &entry : entries) {
        const GameVariableRecord *variable = game.gameVariables().find(entry.name);
        if (!variable || variable->saveGroup != group || variable->type != entry.type ||
            variable->arraySize != entry.arraySize)
            continue;
        std::span<uint8_t> storage = game.scriptSystem().gameVariableStorage(entry.name);
        if (storage.size() != entry.value.size()) continue;
        std::copy(entry.value.begin(), entry.value.end(), storage.begin());
    }
}

}  // namespace tessary
