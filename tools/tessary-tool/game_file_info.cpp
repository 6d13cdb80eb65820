/*
 * Builds the JSON description of a game file. describeGameFile reads the contents at a base offset
 * and records the format version and layout. When the read succeeds, it adds settings, variables,
 * timers, global code, regions and the four indexes, then reads every event set and actor again at
 * its index position. Fields stored only from some format version on are added only when the
 * version reaches the game_format constant for them. describeGameFileAt describes a stand-alone
 * file from offset 0 and treats an "error" field as failure.
 */
#include "game_file_info.h"

#include <algorithm>

#include "actor_info.h"
#include "actors/action_record_reader.h"
#include "actors/event_display.h"
#include "text_encoding.h"

#include "data/container.h"
#include "data/data_file.h"
#include "data/game_file_sections.h"
#include "data/stream.h"

#include <string>
#include <unordered_set>

namespace tessary::tool {

namespace {

using Json = nlohmann::ordered_json;
namespace gf = game_format;

// Names compare unit by unit, whether stored narrow or wide.
std::u16string unitsOf(const RtString &name) {
    std::u16string units;
    // Taking each unit through unitAt gives one key per name, whether it is stored narrow or wide.
    for (int32_t i = 0; i < name.length(); ++i) units += char16_t(name.unitAt(i));
    return units;
}

Json indexJson(const std::vector<GameFileIndexEntry> &entries) {
    Json out = Json::array();
    // Entries stay in stored order, each with the position its record is read from.
    for (const GameFileIndexEntry &entry : entries)
        out.push_back({{"name", toUtf8(entry.name)}, {"position", entry.position}});
    return out;
}

// Only the fields the file's version stores.
Json settingsJson(const GameSettings &s, uint32_t v) {
    // These fields are stored by every version and always shown.
    Json out = {{"width", s.width},
                {"height", s.height},
                {"fullscreen", s.fullscreen},
                {"frameRate", s.frameRate},
                {"audioFrequency", s.audioFrequency},
                {"stereo", s.stereo},
                {"mixingChannels", s.mixingChannels},
                {"showMouse", s.showMouse}};
    if (v >= gf::kSuspendFlag) out["suspendWhenInactive"] = s.suspendWhenInactive;
    if (v >= gf::kKeyRemaps) {
        Json remaps = Json::array();
        // Each remap becomes a two-element array [from, to].
        for (const auto &[from, to] : s.keyRemaps) remaps.push_back({from, to});
        out["keyRemaps"] = remaps;
    }
    // Grid flags and size are always present; only the colours depend on the version.
    Json grid = {{"flags", {s.gridFlags[0], s.gridFlags[1]}}, {"width", s.gridWidth}, {"height", s.gridHeight}};
    if (v >= gf::kColours) grid["colors"] = {s.gridColors[0], s.gridColors[1]};
    out["grid"] = grid;
    if (v >= gf::kColours) out["backgroundColor"] = s.backgroundColor;
    if (v >= gf::kViewMargin) out["viewMargin"] = s.viewMargin;
    if (v >= gf::kReservedByte) out["reserved"] = s.reserved;
    out["description"] = toUtf8(s.description);
    out["title"] = toUtf8(s.title);
    return out;
}

// Adds the contents to `out` after what it holds already. Finished parts are moved in, not copied:
// a description can hold thousands of names.
void addContents(const GameFileContents &c, Json &out) {
    uint32_t v = c.formatVersion;
    out["writerVersion"] = c.writerVersion;
    out["settings"] = settingsJson(c.settings, v);
    Json variables = Json::array();
    for (const GameVariableRecord &variable : c.variables) {
        Json item = {{"name", toUtf8(variable.name)}, {"type", variable.type}};
        // Array size, stored size and save group exist only from the full-variables version on.
        if (v >= gf::kFullVariables) {
            item["arraySize"] = variable.arraySize;
            item["storedSize"] = variable.storedSize;
            item["saveGroup"] = toUtf8(variable.saveGroup);
        }
        variables.push_back(std::move(item));
    }
    out["variables"] = std::move(variables);
    Json timers = Json::array();
    // The loader keeps the first usable timer of each name; later ones of that name are not used.
    std::unordered_set<std::u16string> kept;
    for (const TimerRecord &timer : c.timers) {
        // Usability is tested first, so an unusable timer does not claim its name. With three
        // timers named A that are unusable, usable and usable, "used" is false, true and false.
        bool used = timerIsUsable(timer) && kept.insert(unitsOf(timer.name)).second;
        timers.push_back({{"name", toUtf8(timer.name)},
                          {"firstInterval", timer.firstInterval},
                          {"secondInterval", timer.secondInterval},
                          {"repeatCount", timer.repeatCount},
                          {"type", timer.type},
                          {"used", used}});
    }
    out["timers"] = std::move(timers);
    Json code = Json::array();
    // Only the names of global code items are listed.
    for (const GlobalCodeItem &item : c.globalCode) code.push_back(toUtf8(item.name));
    out["globalCode"] = std::move(code);
    Json regions = Json::array();
    for (const RegionRecord &region : c.regions) {
        Json members = Json::array();
        for (const RtString &key : region.memberKeys) members.push_back(toUtf8(key));
        regions.push_back({{"x", region.x},
                           {"y", region.y},
                           {"width", region.width},
                           {"height", region.height},
                           {"current", region.current},
                           {"members", std::move(members)}});
    }
    out["regions"] = std::move(regions);
    if (v >= gf::kActorVariables) {
        Json declarations = Json::array();
        for (const ActorVariableDeclaration &d : c.actorVariables)
            declarations.push_back({{"name", toUtf8(d.name)}, {"type", d.type}});
        out["actorVariables"] = std::move(declarations);
    }
    if (v >= gf::kNextDepth) out["nextDepth"] = c.nextDepth;
    // All four indexes are listed with positions, including entries whose position is 0.
    out["indexes"] = {{"eventSets", indexJson(c.eventSets)},
                      {"paths", indexJson(c.paths)},
                      {"scripts", indexJson(c.scripts)},
                      {"actors", indexJson(c.actors)}};
}

// Every event set of the index with its events in stored order, each with the actions it runs.
Json eventSetsJson(SDL_RWops *stream, const GameFileContents &c) {
    Json out = Json::array();
    for (const GameFileIndexEntry &entry : c.eventSets) {
        Json item = {{"name", toUtf8(entry.name)}};
        // Each set gets its own guarded stream, so the reason shown belongs to that set alone.
        GuardedReadStream one(stream);
        std::unique_ptr<ActorEventSet> set = readEventSetAt(one, entry.position, c.formatVersion);
        if (!set) {
            // The reason comes from the stream and may be empty.
            item["error"] = one.reason();
            out.push_back(std::move(item));
            continue;
        }
        item["skipWhenOutOfView"] = set->skipWhenOutOfView;
        Json events = Json::array();
        for (const auto &action : set->actions()) {
            // Display texts quote names from the game, which are Windows-1252 bytes.
            std::string event = windows1252ToUtf8(eventDisplay(*action));
            // Without display text, the event is shown by number, for example "event 5"; an
            // unnamed action likewise becomes "kind 12".
            if (event.empty()) event = "event " + std::to_string(action->eventNumber());
            std::string name = actionDisplayName(*action);
            if (name.empty()) name = "kind " + std::to_string(action->kindNumber());
            auto same = [&](const Json &e) { return e["event"].get_ref<const std::string &>() == event; };
            // Actions are grouped by their event's display text. The first action of an event
            // creates its entry, and later ones with the same text are appended. Events appear in
            // the order their first action appears.
            auto found = std::find_if(events.begin(), events.end(), same);
            if (found == events.end())
                events.push_back({{"event", std::move(event)}, {"actions", Json::array({std::move(name)})}});
            else
                (*found)["actions"].push_back(std::move(name));
        }
        item["events"] = std::move(events);
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace

Json describeGameFile(SDL_RWops *stream, uint32_t baseOffset) {
    Json out = {{"position", baseOffset}};
    GameFileContents contents;
    // Cleared so that a message read after a failure comes from this read and not from an earlier
    // SDL call.
    SDL_ClearError();
    bool ok = readGameFileContents(stream, baseOffset, contents);
    out["formatVersion"] = contents.formatVersion;
    // Versions 1 to kLastSequential use the sequential layout; version 0 and anything later count
    // as indexed.
    bool sequential = contents.formatVersion >= 1 && contents.formatVersion <= gf::kLastSequential;
    out["layout"] = sequential ? "sequential" : "indexed";
    if (!ok) {
        // The sequential layout's records belong to readers of their own: only the version is shown.
        if (!sequential) out["error"] = windows1252ToUtf8(SDL_GetError());
        return out;
    }
    addContents(contents, out);
    // Event sets and actors are read only after the contents were read, since their positions come
    // from its indexes.
    out["eventSets"] = eventSetsJson(stream, contents);
    out["actors"] = actorsJson(stream, contents);
    return out;
}

bool isStandAloneGameFile(const std::string &path) {
    RWopsPtr stream(openDiskFile(path.c_str(), "rb"));
    // False both when the file cannot be opened and when it carries a container trailer.
    return stream && !hasContainerTrailer(stream.get());
}

bool describeGameFileAt(const std::string &path, Json &out, std::string &error) {
    RWopsPtr stream(openDiskFile(path.c_str(), "rb"));
    if (!stream) {
        error = "cannot open the file";
        return false;
    }
    Json game = describeGameFile(stream.get(), 0);
    // Only a failed read of the indexed layout sets "error". A sequential file that could not be
    // read passes here with only its version and layout.
    if (game.contains("error")) {
        error = "not a game file: " + game["error"].get<std::string>();
        return false;
    }
    // `out` is replaced only on success.
    out = {{"path", path}};
    out["gameFile"] = std::move(game);
    return true;
}

}  // namespace tessary::tool
