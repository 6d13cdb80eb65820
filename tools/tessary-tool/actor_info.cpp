/*
 * Turns the actor index of an already parsed game file into a JSON array, one object per index
 * key. actorsJson seeks to each record, reads it for the file's format version, and merges
 * actorJson's fields after the "key" field. The stream position is saved before each read and
 * restored after, so the caller's reading position is kept.
 */
#include "actor_info.h"

#include "text_encoding.h"

#include "data/guarded_read_stream.h"
#include "data/stored_actor_record.h"

namespace tessary::tool {

namespace {

using Json = nlohmann::ordered_json;

const char *kindName(uint16_t kind) {
    static const char *const kNames[] = {"animated", "canvas", "axis", "view", "outlinedRegion", "filledRegion"};
    // Kinds 0 to 5 have names, for example 3 gives "view"; 6 and above give "unknown".
    return kind < 6 ? kNames[kind] : "unknown";
}

Json actorJson(const StoredActorRecord &r) {
    Json animations = Json::array();
    for (const StoredAnimation &a : r.animations) {
        Json item = {{"name", toUtf8(a.name)}, {"frameRate", a.frameRate}};
        // A sequence names its source image and frames under "sequenceOf" and "frames"; a single
        // image uses "image".
        if (a.isSequence) {
            item["sequenceOf"] = toUtf8(a.imageFile);
            item["frames"] = a.frames;
        } else {
            item["image"] = toUtf8(a.imageFile);
        }
        animations.push_back(std::move(item));
    }
    Json out = {{"name", toUtf8(r.name)},
                {"kind", kindName(r.effectiveKind())},
                {"x", r.originX},
                {"y", r.originY},
                {"parent", toUtf8(r.parentName)},
                {"cloneIndex", r.cloneIndex},
                {"createAtStartup", r.createAtStartup != 0},
                {"zDepth", r.zDepth},
                {"opacity", r.opacity},
                {"animations", std::move(animations)},
                {"initialAnimation", toUtf8(r.initialAnimation)},
                {"path", {{"x", toUtf8(r.pathXName)}, {"y", toUtf8(r.pathYName)}}}};
    // Width and height are tested against the stored kind, while "kind" above shows the effective
    // kind.
    if (kindStoresSize(r.kind)) {
        out["width"] = r.width;
        out["height"] = r.height;
    }
    if (r.text) out["text"] = {{"text", toUtf8(r.text->text)}, {"font", toUtf8(r.text->fontName)}};
    // Only the number of tiles is shown, not the tiles themselves.
    if (r.tiles) out["tiles"] = r.tiles->tiles.size();
    return out;
}

}  // namespace

Json actorsJson(SDL_RWops *stream, const GameFileContents &contents) {
    Json out = Json::array();
    for (const GameFileIndexEntry &entry : contents.actors) {
        Json item = {{"key", toUtf8(entry.name)}};
        // Position 0 marks a key without a stored record; its entry holds only the key.
        if (entry.position == 0) {
            out.push_back(std::move(item));
            continue;
        }
        int back = SDL_RWtell(stream);
        SDL_RWseek(stream, int(entry.position), RW_SEEK_SET);
        GuardedReadStream in(stream);
        StoredActorRecord record;
        if (readStoredActorRecord(in, contents.formatVersion, record)) {
            Json described = actorJson(record);
            // Copied field by field so that "key" stays first in the ordered object.
            for (auto &field : described.items()) item[field.key()] = std::move(field.value());
        } else {
            // A failed read with no reason from the stream is reported as "damaged record".
            item["error"] = in.reason().empty() ? std::string("damaged record") : in.reason();
        }
        SDL_RWseek(stream, back, RW_SEEK_SET);
        out.push_back(std::move(item));
    }
    return out;
}

}  // namespace tessary::tool
