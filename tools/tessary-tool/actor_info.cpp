#include "actor_info.h"

#include "data/guarded_read_stream.h"
#include "data/stored_actor_record.h"

namespace tessary::tool {

namespace {

using Json = nlohmann::ordered_json;

const char *kindName(uint16_t kind) {
    static const char *const kNames[] = {"animated", "canvas", "axis", "view", "outlinedRegion", "filledRegion"};
    return kind < 6 ? kNames[kind] : "unknown";
}

Json actorJson(const StoredActorRecord &r) {
    Json animations = Json::array();
    for (const StoredAnimation &a : r.animations) {
        Json item = {{"name", a.name.str()}, {"frameRate", a.frameRate}};
        if (a.isSequence) {
            item["sequenceOf"] = a.imageFile.str();
            item["frames"] = a.frames;
        } else {
            item["image"] = a.imageFile.str();
        }
        animations.push_back(item);
    }
    Json out = {{"name", r.name.str()},
                {"kind", kindName(r.effectiveKind())},
                {"x", r.originX},
                {"y", r.originY},
                {"parent", r.parentName.str()},
                {"cloneIndex", r.cloneIndex},
                {"createAtStartup", r.createAtStartup != 0},
                {"zDepth", r.zDepth},
                {"opacity", r.opacity},
                {"animations", animations},
                {"initialAnimation", r.initialAnimation.str()},
                {"path", {{"x", r.pathXName.str()}, {"y", r.pathYName.str()}}}};
    if (kindStoresSize(r.kind)) {
        out["width"] = r.width;
        out["height"] = r.height;
    }
    if (r.text) out["text"] = {{"text", r.text->text.str()}, {"font", r.text->fontName.str()}};
    if (r.tiles) out["tiles"] = r.tiles->tiles.size();
    return out;
}

}  // namespace

Json actorsJson(SDL_RWops *stream, const GameFileContents &contents) {
    Json out = Json::array();
    for (const GameFileIndexEntry &entry : contents.actors) {
        Json item = {{"key", entry.name.str()}};
        if (entry.position == 0) {
            out.push_back(item);
            continue;
        }
        int back = SDL_RWtell(stream);
        SDL_RWseek(stream, int(entry.position), RW_SEEK_SET);
        GuardedReadStream in(stream);
        StoredActorRecord record;
        if (readStoredActorRecord(in, contents.formatVersion, record)) item.update(actorJson(record));
        else item["error"] = in.reason().empty() ? std::string("damaged record") : in.reason();
        SDL_RWseek(stream, back, RW_SEEK_SET);
        out.push_back(item);
    }
    return out;
}

}  // namespace tessary::tool
