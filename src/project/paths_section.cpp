/*
 * Translates "paths" between game.json and path records. Pack builds each path from its keys,
 * settings, frame count and dimension, requiring keys in frame order, and writes its record with
 * the build's stored-string state. Unpack uses describedPath, which re-reads a record under the
 * container's stored-string state and accepts it only if writing it again gives the same bytes.
 * Fields equal to pack's defaults are then left out of the JSON.
 */
#include "project/paths_section.h"

#include <algorithm>
#include <cmath>

#include "actors/path_record_reader.h"
#include "authoring/path_record_writer.h"
#include "project/json_values.h"

namespace tessary {

namespace {

// Missing numbers read as 0, while "frame" must be present.
PathKey keyFromJson(const Json &item) {
    PathKey key;
    key.x = field<double>(item, "x", 0);
    key.y = field<double>(item, "y", 0);
    key.tension = field<double>(item, "tension", 0);
    key.continuity = field<double>(item, "continuity", 0);
    key.bias = field<double>(item, "bias", 0);
    const Json linear = item.value("linear", Json(false));
    // "linear" may be a boolean or an integer, and true stores 1. keyToJson writes 1 as true and
    // any other nonzero value as its number, so both forms round-trip.
    key.linear = linear.is_boolean() ? uint16_t(linear.get<bool>()) : linear.get<uint16_t>();
    key.frame = item["frame"].get<uint16_t>();
    key.reserved = field<uint32_t>(item, "reserved", 0);
    return key;
}

Json keyToJson(const PathKey &key) {
    Json item = {{"frame", key.frame}, {"x", key.x}, {"y", key.y}};
    // signbit keeps -0.0 in the JSON, so pack recreates it exactly instead of +0.0, which would
    // change the record's bytes.
    if (key.tension != 0 || std::signbit(key.tension)) item["tension"] = key.tension;
    if (key.continuity != 0 || std::signbit(key.continuity)) item["continuity"] = key.continuity;
    if (key.bias != 0 || std::signbit(key.bias)) item["bias"] = key.bias;
    if (key.linear == 1)
        item["linear"] = true;
    else if (key.linear != 0)
        item["linear"] = key.linear;
    if (key.reserved) item["reserved"] = key.reserved;
    return item;
}

// A path walks from frame 0 to its last key unless it says how many frames it lasts.
uint16_t defaultFrameCount(const std::vector<PathKey> &keys) {
    // Example: a last key at frame 40 gives 41 frames. The result is capped at 65535, and no keys
    // gives 0. This relies on the keys being in frame order.
    return keys.empty() ? 0 : uint16_t(std::min<int>(keys.back().frame + 1, UINT16_MAX));
}

bool settingsFromJson(const Json &item, const std::string &where, PathStoredSettings &settings, ProjectError &error) {
    if (!item.contains("settings")) return true;
    const Json &json = item["settings"];
    std::vector<uint8_t> raw;
    // The hex must decode to exactly settings.raw.size() bytes.
    if (json.contains("bytes") &&
        (!bytesOfHex(json["bytes"].get<std::string>(), raw) || raw.size() != settings.raw.size()))
        return error.set("game.json", where + "/settings/bytes", "16 bytes as 32 hexadecimal digits");
    // Without "bytes", `raw` is empty and nothing is copied.
    std::copy(raw.begin(), raw.end(), settings.raw.begin());
    // Values are read by position: the first two as 16-bit unsigned, the last three as 32-bit
    // signed. A missing "values" means all zeros.
    const Json values = json.value("values", Json::array({0, 0, 0, 0, 0}));
    settings.first = values[0].get<uint16_t>();
    settings.second = values[1].get<uint16_t>();
    settings.third = values[2].get<int32_t>();
    settings.fourth = values[3].get<int32_t>();
    settings.fifth = values[4].get<int32_t>();
    return true;
}

Json settingsToJson(const PathStoredSettings &settings) {
    Json json = Json::object();
    // Each part is omitted when all of it is zero, matching the defaults that settingsFromJson
    // applies.
    if (std::any_of(settings.raw.begin(), settings.raw.end(), [](uint8_t b) { return b != 0; }))
        json["bytes"] = hexOf(settings.raw.data(), settings.raw.size());
    if (settings.first || settings.second || settings.third || settings.fourth || settings.fifth)
        json["values"] = {settings.first, settings.second, settings.third, settings.fourth, settings.fifth};
    return json;
}

// game.json numbers cannot hold NaN or infinity, so keys with them cannot be described.
bool finite(const PathKey &key) {
    return std::isfinite(key.x) && std::isfinite(key.y) && std::isfinite(key.tension) &&
           std::isfinite(key.continuity) && std::isfinite(key.bias);
}

}  // namespace

std::unique_ptr<MotionPath> describedPath(const StoredRecord &record, const GameContents &contents) {
    // readPath reads names through the global stored-string state. The container's state is
    // swapped in here and the caller's is restored afterwards.
    StoredStringState saved = storedStringState();
    storedStringState() = contents.containerNames;
    std::unique_ptr<MotionPath> path;
    RWopsPtr rw(SDL_RWFromConstMem(record.bytes.data(), int(record.bytes.size())));
    if (rw && !record.bytes.empty()) {
        GuardedReadStream in(rw.get());
        path = readPath(in);
        // Bytes left after the path mean the record is not just one path, so it is rejected.
        if (path && in.remaining() != 0) path.reset();
    }
    storedStringState() = saved;
    if (!path || path->name().str() != record.name.str()) return nullptr;
    std::span<const PathKey> keys = path->keys();
    // Keys must be finite and in non-decreasing frame order, which is the same rule pack enforces.
    for (size_t k = 0; k < keys.size(); ++k)
        if (!finite(keys[k]) || (k > 0 && keys[k].frame < keys[k - 1].frame)) return nullptr;
    // The last test rewrites the path with the container's names. Anything but identical bytes
    // returns nullptr, and unpack then leaves the record out.
    if (writePathRecord(*path, contents.containerNames) != record.bytes) return nullptr;
    return path;
}

bool PathsSection::pack(PackContext &context) const {
    const Json list = context.game.value("paths", Json::array());
    // Path names only need to be unique among paths, unlike image names, which are claimed in
    // build.entryNames.
    std::set<std::string> names;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &item = list[i];
        std::string where = jsonPath("/paths", i);
        if (!claimName(names, item["name"].get<std::string>(), where + "/name", context.error)) return false;
        std::vector<PathKey> keys;
        for (const Json &key : item["keys"]) keys.push_back(keyFromJson(key));
        for (size_t k = 1; k < keys.size(); ++k)
            if (keys[k].frame < keys[k - 1].frame)
                return context.error.set("game.json", where + "/keys/" + std::to_string(k) + "/frame",
                                         "keys in frame order, but this key's frame is before the one above");
        PathStoredSettings settings;
        if (!settingsFromJson(item, where, settings, context.error)) return false;
        // Without "frames", the count comes from the last key's frame plus one.
        uint16_t frames = field<uint16_t>(item, "frames", defaultFrameCount(keys));
        uint16_t dimension = field<uint16_t>(item, "dimension", MotionPath::kDimension);
        MotionPath path(rtText(item["name"]), frames, std::move(keys), dimension, settings);
        // The record is written at once with the build's stored-string state, so it matches the
        // archive version chosen for the build.
        context.build.game.paths.push_back({path.name(), writePathRecord(path, context.build.containerNames())});
    }
    return true;
}

bool PathsSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const StoredRecord &record : context.contents.paths) {
        std::unique_ptr<MotionPath> path = describedPath(record, context.contents);
        if (!path) continue;
        std::vector<PathKey> keys(path->keys().begin(), path->keys().end());
        Json item = {{"name", text(path->name())}};
        // frames and dimension are written only when they differ from the values pack would use
        // without them.
        if (path->frameCount() != defaultFrameCount(keys)) item["frames"] = path->frameCount();
        if (path->dimension() != MotionPath::kDimension) item["dimension"] = path->dimension();
        Json jsonKeys = Json::array();
        for (const PathKey &key : keys) jsonKeys.push_back(keyToJson(key));
        item["keys"] = jsonKeys;
        Json settings = settingsToJson(path->storedSettings());
        if (!settings.empty()) item["settings"] = settings;
        list.push_back(item);
    }
    // Unlike images, the paths key is written only when at least one path was described.
    if (!list.empty()) context.game["paths"] = list;
    return true;
}

}  // namespace tessary
