/*
 * Converts stored actor records between the game's binary form and the game.json "actors" list,
 * with each canvas's pixels kept as a PNG. Unpacking reads each record under the game's
 * stored-string state and writes it back. A record is kept only when the rewritten bytes match and
 * its name equals the key built from the actor's name and clone index. Packing goes the other way:
 * each JSON item becomes a record, its key must be unique, and a canvas file is decoded into
 * pixels. The written bytes are then appended to the build's actors under that key.
 */
#include "project/actors_section.h"

#include "authoring/sprite_encoder.h"
#include "authoring/stored_actor_writer.h"
#include "data/guarded_read_stream.h"
#include "project/actor_json.h"
#include "project/global_code_section.h"
#include "project/json_values.h"
#include "project/png_file.h"

namespace tessary {

namespace {

// Canvas pixels are 0xAARRGGBB; pictures are red, green, blue, alpha bytes.
RgbaImage canvasPicture(const StoredCanvasPixels &canvas) {
    // The loop runs over pixels.size(), so the image's rgba buffer must hold four bytes per stored
    // pixel. For example, 0x80FF2010 becomes the bytes FF 20 10 80.
    RgbaImage image(int32_t(canvas.width), int32_t(canvas.height));
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        uint32_t p = canvas.pixels[i];
        uint8_t *out = &image.rgba[i * 4];
        out[0] = uint8_t(p >> 16), out[1] = uint8_t(p >> 8), out[2] = uint8_t(p), out[3] = uint8_t(p >> 24);
    }
    return image;
}

// This is the inverse of canvasPicture: bytes FF 20 10 80 pack back to 0x80FF2010. The flags are
// carried through unchanged.
StoredCanvasPixels canvasPixels(const RgbaImage &image, uint32_t flags) {
    StoredCanvasPixels canvas;
    canvas.flags = flags;
    canvas.width = uint32_t(image.width);
    canvas.height = uint32_t(image.height);
    canvas.pixels.resize(size_t(image.width) * size_t(image.height));
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        const uint8_t *p = &image.rgba[i * 4];
        canvas.pixels[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
    return canvas;
}

// The stored-string state a game's records are read under, for one scope.
class NamesScope {
public:
    // Saves the current global string state and installs the given one; the destructor restores
    // it. Every early return in describedActor therefore leaves the global state as it found it.
    explicit NamesScope(const StoredStringState &state) : saved_(storedStringState()) { storedStringState() = state; }
    ~NamesScope() { storedStringState() = saved_; }

private:
    StoredStringState saved_;
};

// Gives the record name, a dot and the clone index, so name "hero" with clone 2 gives "hero.2".
// Pack stores records under this key, and unpack requires a stored name to equal it.
std::string keyOf(const StoredActorRecord &record) {
    return text(record.name) + "." + std::to_string(record.cloneIndex);
}

// Without "file", the record gets an empty 0 by 0 canvas that carries only the flags. With "file",
// the PNG is read from the project folder and converted. Errors are written to context.error and
// false is returned.
bool packCanvas(PackContext &context, const Json &canvas, const std::string &where, StoredActorRecord &record) {
    uint32_t flags = field<uint32_t>(canvas, "flags", 0);
    if (!canvas.contains("file")) {
        record.canvas = StoredCanvasPixels{flags, 0, 0, {}};
        return true;
    }
    std::string file = canvas["file"].get<std::string>();
    std::vector<uint8_t> bytes;
    if (!context.folder.read(file, where + "/file", bytes, context.error)) return false;
    RgbaImage picture;
    if (!decodeRgbaImage(bytes, picture))
        return context.error.set(file, "", "a PNG image (named at game.json " + where + "/file)");
    record.canvas = canvasPixels(picture, flags);
    return true;
}

}  // namespace

// Returns nullopt when the stream cannot be opened, the read fails, bytes are left over, the
// rewrite differs, or the key does not match. Only records that survive a byte-for-byte write-back
// are described.
std::optional<StoredActorRecord> describedActor(const StoredRecord &record, const GameContents &contents) {
    uint32_t version = contents.game.formatVersion;
    NamesScope names(contents.containerNames);
    RWopsPtr rw(SDL_RWFromConstMem(record.bytes.data(), int(record.bytes.size())));
    if (!rw) return std::nullopt;
    GuardedReadStream in(rw.get());
    StoredActorRecord actor;
    if (!readStoredActorRecord(in, version, actor) || in.remaining() != 0) return std::nullopt;
    // The write-back uses the same container names the read used, so any difference in the output
    // bytes rejects the record.
    if (writeStoredActorRecord(actor, version, contents.containerNames) != record.bytes) return std::nullopt;
    if (keyOf(actor) != text(record.name)) return std::nullopt;
    return actor;
}

bool ActorsSection::pack(PackContext &context) const {
    // If "actors" is absent, the default empty array means nothing is packed.
    const Json list = context.game.value("actors", Json::array());
    std::set<std::string> keys;
    uint32_t version = context.build.game.formatVersion;
    // The names state is captured once and reused for every record written below.
    StoredStringState names = context.build.containerNames();
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &item = list[i];
        std::string where = jsonPath("/actors", i);
        StoredActorRecord record = actorFromJson(item);
        // A duplicate key is rejected, for example two items both named "hero" with clone index 0.
        if (!claimName(keys, keyOf(record), where + "/name", context.error)) return false;
        if (item.contains("canvas") && !packCanvas(context, item["canvas"], where + "/canvas", record)) return false;
        std::vector<uint8_t> bytes = writeStoredActorRecord(record, version, names);
        // An empty result from the writer is treated as failure and reported at the item's canvas
        // path.
        if (bytes.empty())
            return context.error.set("game.json", where + "/canvas", "canvas pixels that can be compressed");
        context.build.game.actors.push_back(GameFileRecord{rtText(keyOf(record)), std::move(bytes)});
    }
    return true;
}

bool ActorsSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    // Records that describedActor rejects are skipped by this section.
    for (const StoredRecord &stored : context.contents.actors) {
        std::optional<StoredActorRecord> actor = describedActor(stored, context.contents);
        if (!actor) continue;
        Json item = actorToJson(*actor);
        if (actor->canvas) {
            Json canvas = Json::object();
            // Flags are written only when nonzero, matching packCanvas's default of 0. The file is
            // added only when there are pixels, so an empty canvas round-trips as an object
            // without "file".
            if (actor->canvas->flags) canvas["flags"] = actor->canvas->flags;
            if (!actor->canvas->pixels.empty()) {
                std::string file =
                    context.files.claim("canvases/" + fileNameFor(keyOf(*actor)) + ".png", "canvases", ".png");
                context.files.put(file, encodePng(canvasPicture(*actor->canvas)));
                canvas["file"] = file;
            }
            item["canvas"] = canvas;
        }
        list.push_back(item);
    }
    // "actors" is set only when at least one record was described.
    if (!list.empty()) context.game["actors"] = list;
    return true;
}

}  // namespace tessary
