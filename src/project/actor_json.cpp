/*
 * Maps a stored actor record, with its animations, tile set, cursor and text, to a game.json
 * object and back. The writers leave out most fields that sit at a default, and the readers supply
 * a fallback for most absent keys, so a field round-trips only when the two agree. Kinds 0 to 5
 * travel by name through kKindNames, and later kinds travel by number.
 */
#include "project/actor_json.h"

#include "project/json_values.h"

namespace tessary {

namespace {

// The kind number is the index into this list, so both actorKindJson and actorKindValue depend on
// its order.
const char *const kKindNames[] = {"animated", "canvas", "axis", "view", "outlinedRegion", "filledRegion"};

// A sequence stores its file as sequenceOf with an explicit frame list; otherwise the image is a
// strip with grid counts. The grid and extra pairs appear only when either half is nonzero.
Json animationJson(const StoredAnimation &a) {
    Json out = {{"name", text(a.name)}};
    if (a.isSequence) {
        out["sequenceOf"] = text(a.imageFile);
        out["frames"] = a.frames;
    } else {
        out["image"] = text(a.imageFile);
        out["framesAcross"] = a.framesAcross;
        out["framesDown"] = a.framesDown;
        if (a.gridA || a.gridB) out["grid"] = {a.gridA, a.gridB};
        if (a.ignoredA || a.ignoredB) out["extra"] = {a.ignoredA, a.ignoredB};
    }
    out["frameRate"] = a.frameRate;
    return out;
}

StoredAnimation animationFromJson(const Json &j) {
    StoredAnimation a;
    a.name = rtText(j["name"]);
    a.frameRate = field<uint16_t>(j, "frameRate", 0);
    // The presence of sequenceOf alone selects a sequence, and the strip fields are then not read.
    if (j.contains("sequenceOf")) {
        a.isSequence = true;
        a.imageFile = rtText(j["sequenceOf"]);
        a.frames = j.value("frames", std::vector<uint16_t>{});
        return a;
    }
    a.imageFile = rtText(j.value("image", std::string()));
    // Missing strip counts default to 1 by 1, which is a single-frame image.
    a.framesAcross = field<uint16_t>(j, "framesAcross", 1);
    a.framesDown = field<uint16_t>(j, "framesDown", 1);
    // Absent grid and extra read as zero pairs, which matches what animationJson leaves out.
    auto grid = j.value("grid", std::vector<uint16_t>{0, 0});
    auto extra = j.value("extra", std::vector<uint16_t>{0, 0});
    a.gridA = grid[0], a.gridB = grid[1];
    a.ignoredA = extra[0], a.ignoredB = extra[1];
    return a;
}

Json tilesJson(const StoredTileSet &t) {
    Json names = Json::array();
    for (const RtString &name : t.animationNames) names.push_back(text(name));
    Json tiles = Json::array();
    for (const StoredTile &tile : t.tiles)
        tiles.push_back({{"key", tile.key},
                         {"animation", tile.animationIndex},
                         {"frame", tile.frame},
                         {"x", tile.x},
                         {"y", tile.y}});
    Json out = {{"name", text(t.name)}, {"animations", names}, {"tiles", tiles}};
    bool settings = false;
    // Settings are written only when at least one of them is nonzero.
    for (uint32_t s : t.settings) settings = settings || s != 0;
    if (settings) out["settings"] = t.settings;
    if (t.reserved) out["reserved"] = t.reserved;
    return out;
}

StoredTileSet tilesFromJson(const Json &j) {
    StoredTileSet t;
    t.name = rtText(j.value("name", std::string()));
    auto settings = j.value("settings", std::vector<uint32_t>(7, 0));
    // At most seven settings are taken; a shorter list leaves the later ones as StoredTileSet
    // starts them.
    for (size_t i = 0; i < 7 && i < settings.size(); ++i) t.settings[i] = settings[i];
    for (const Json &name : j.value("animations", Json::array())) t.animationNames.push_back(rtText(name));
    for (const Json &tile : j.value("tiles", Json::array()))
        t.tiles.push_back(StoredTile{field<uint32_t>(tile, "key", 0), field<uint16_t>(tile, "animation", 0),
                                     field<uint8_t>(tile, "frame", 0), field<int32_t>(tile, "x", 0),
                                     field<int32_t>(tile, "y", 0)});
    t.reserved = field<uint8_t>(j, "reserved", 0);
    return t;
}

// The image, frame counts and hot spot are always written; set and extra only when nonzero.
Json cursorJson(const StoredCursor &c) {
    Json out = {{"image", text(c.image)},
                {"framesAcross", c.framesAcross},
                {"framesDown", c.framesDown},
                {"hotSpot", {c.hotX, c.hotY}}};
    if (c.set) out["set"] = c.set;
    if (c.ignored) out["extra"] = c.ignored;
    return out;
}

StoredCursor cursorFromJson(const Json &j) {
    StoredCursor c;
    c.image = rtText(j.value("image", std::string()));
    c.framesAcross = field<uint16_t>(j, "framesAcross", 0);
    c.framesDown = field<uint16_t>(j, "framesDown", 0);
    auto hot = j.value("hotSpot", std::vector<uint16_t>{0, 0});
    c.hotX = hot[0], c.hotY = hot[1];
    c.set = field<uint8_t>(j, "set", 0);
    c.ignored = field<uint8_t>(j, "extra", 0);
    return c;
}

}  // namespace

Json actorKindJson(uint16_t kind) { return kind < 6 ? Json(kKindNames[kind]) : Json(kind); }

// Numbers pass through unchanged; a string that matches no name gives 0, the animated kind.
uint16_t actorKindValue(const Json &kind) {
    if (kind.is_number()) return kind.get<uint16_t>();
    for (uint16_t k = 0; k < 6; ++k)
        if (kind == kKindNames[k]) return k;
    return 0;
}

Json actorToJson(const StoredActorRecord &r) {
    // A default record; fields equal to it are left out.
    const StoredActorRecord d;
    Json out = {{"name", text(r.name)}};
    if (r.cloneIndex) out["clone"] = r.cloneIndex;
    if (r.kind) out["kind"] = actorKindJson(r.kind);
    if (r.parentName != d.parentName) out["parent"] = text(r.parentName);
    // The origin is always written.
    out["x"] = r.originX;
    out["y"] = r.originY;
    // Size appears only for kinds that kindStoresSize accepts; for other kinds the reader takes 0.
    if (kindStoresSize(r.kind)) {
        out["width"] = r.width;
        out["height"] = r.height;
    }
    if (!r.animations.empty()) {
        Json animations = Json::array();
        for (const StoredAnimation &a : r.animations) animations.push_back(animationJson(a));
        out["animations"] = animations;
        // The initial animation is written only together with a non-empty animation list.
        out["animation"] = text(r.initialAnimation);
    }
    if (r.pathXDirection != d.pathXDirection || r.pathYDirection != d.pathYDirection)
        out["pathDirections"] = {r.pathXDirection, r.pathYDirection};
    if (!r.pathXName.empty() || !r.pathYName.empty())
        out["paths"] = {{"x", text(r.pathXName)}, {"y", text(r.pathYName)}};
    if (r.collisionEnabled != d.collisionEnabled) out["collision"] = r.collisionEnabled;
    if (r.animationForward != d.animationForward) out["animateForward"] = r.animationForward;
    if (r.createAtStartup != d.createAtStartup) out["createAtStartup"] = r.createAtStartup;
    // The cursor goes out when any one of its members is set.
    if (!r.cursor.image.empty() || r.cursor.framesAcross || r.cursor.framesDown || r.cursor.hotX || r.cursor.hotY ||
        r.cursor.set || r.cursor.ignored)
        out["cursor"] = cursorJson(r.cursor);
    if (r.text)
        out["text"] = {{"text", text(r.text->text)},
                       {"font", text(r.text->fontName)},
                       {"fontParameters", {r.text->fontA, r.text->fontB}}};
    if (r.zDepth) out["depth"] = r.zDepth;
    if (r.opacity != d.opacity) out["opacity"] = r.opacity;
    if (r.tiles) out["tiles"] = tilesJson(*r.tiles);
    if (r.tileMode) out["tileMode"] = r.tileMode;
    if (r.sendersExpected) out["sendersExpected"] = r.sendersExpected;
    if (r.editorByte) out["editorByte"] = r.editorByte;
    if (r.reserved) out["reserved"] = r.reserved;
    return out;
}

// Absent keys fall back to fixed values. For the fields actorToJson compares with a default
// record, these values must equal StoredActorRecord's defaults, or an omitted field comes back
// changed.
StoredActorRecord actorFromJson(const Json &j) {
    StoredActorRecord r;
    r.name = rtText(j["name"]);
    r.cloneIndex = field<uint32_t>(j, "clone", 0);
    // Without a kind key, the record keeps its default kind.
    if (j.contains("kind")) r.kind = actorKindValue(j["kind"]);
    r.parentName = rtText(j.value("parent", std::string("Axis")));
    r.originX = field<int32_t>(j, "x", 0);
    r.originY = field<int32_t>(j, "y", 0);
    r.width = field<uint32_t>(j, "width", 0);
    r.height = field<uint32_t>(j, "height", 0);
    for (const Json &a : j.value("animations", Json::array())) r.animations.push_back(animationFromJson(a));
    r.initialAnimation = rtText(j.value("animation", std::string()));
    // Both path directions come as one pair, 4 and 4 when the key is absent.
    auto directions = j.value("pathDirections", std::vector<uint8_t>{4, 4});
    r.pathXDirection = directions[0], r.pathYDirection = directions[1];
    if (j.contains("paths")) {
        r.pathXName = rtText(j["paths"].value("x", std::string()));
        r.pathYName = rtText(j["paths"].value("y", std::string()));
    }
    r.collisionEnabled = field<uint8_t>(j, "collision", 1);
    r.animationForward = field<uint8_t>(j, "animateForward", 1);
    r.createAtStartup = field<uint8_t>(j, "createAtStartup", 1);
    if (j.contains("cursor")) r.cursor = cursorFromJson(j["cursor"]);
    if (j.contains("text")) {
        const Json &t = j["text"];
        auto font = t.value("fontParameters", std::vector<uint16_t>{0, 0});
        r.text = StoredText{rtText(t.value("text", std::string())), rtText(t.value("font", std::string())), font[0],
                            font[1]};
    }
    r.zDepth = field<uint32_t>(j, "depth", 0);
    // Opacity defaults to 255 when the key is absent.
    r.opacity = field<uint8_t>(j, "opacity", 255);
    if (j.contains("tiles")) r.tiles = tilesFromJson(j["tiles"]);
    r.tileMode = field<uint8_t>(j, "tileMode", 0);
    r.sendersExpected = field<uint32_t>(j, "sendersExpected", 0);
    r.editorByte = field<uint8_t>(j, "editorByte", 0);
    r.reserved = field<uint8_t>(j, "reserved", 0);
    return r;
}

}  // namespace tessary
