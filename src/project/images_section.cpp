/*
 * Translates "images" between game.json and sprite archive entries. Pack claims each image name
 * among all archive entry names, and ImagePacker feeds its actions and frames (from PNG files,
 * blank sizes or grid-cut sheets) to a SpriteEncoder, whose payload becomes the entry. Unpack goes
 * the other way with describeSprite: it decodes each sprite, encodes it again from the decoded
 * frames, and only when the bytes match exactly does it write PNGs and a JSON item. Sprites that
 * fail that test are left out of the images list.
 */
#include "project/images_section.h"

#include <SDL/SDL.h>

#include <memory>

#include "data/resource.h"
#include "project/frame_pixels.h"
#include "project/global_code_section.h"
#include "project/json_values.h"
#include "project/png_file.h"
#include "render/sprite_resource.h"

namespace tessary {

namespace {

constexpr int32_t kMaxSide = SpriteFrame::kMaxSide;

// The two maps are inverses for 2, 3 and 4 bytes. Any other byte count or name falls back to rgb24
// (3 bytes).
const char *pixelFormatName(int bytes) { return bytes == 2 ? "rgb16" : bytes == 4 ? "rgba32" : "rgb24"; }
int pixelFormatBytes(const std::string &name) { return name == "rgb16" ? 2 : name == "rgba32" ? 4 : 3; }

// A missing key gives {0, 0}. A present one is read as the first two elements of its array.
std::pair<int32_t, int32_t> pairOf(const Json &object, const char *key) {
    auto found = object.find(key);
    if (found == object.end()) return {0, 0};
    return {(*found)[0].get<int32_t>(), (*found)[1].get<int32_t>()};
}

// Holds references to the pack context and to the image's JSON, so it must not outlive either. at_
// is the JSON path prefix used in every error it reports.
class ImagePacker {
public:
    ImagePacker(PackContext &context, const Json &image, size_t index)
        : context_(context), image_(image), at_(jsonPath("/images", index)) {}

    bool pack(std::vector<uint8_t> &payload) {
        SpriteEncoder encoder(rtText(image_["name"]), field<uint32_t>(image_, "id", 0));
        const Json &actions = image_["actions"];
        std::set<std::string> actionNames;
        // Action names only need to be unique within this image. An action with "sheet" is cut
        // from a grid, and otherwise its "frames" list is used.
        for (size_t a = 0; a < actions.size(); ++a) {
            const Json &action = actions[a];
            std::string where = at_ + jsonPath("/actions", a);
            if (!claimName(actionNames, action["name"].get<std::string>(), where + "/name", context_.error))
                return false;
            SpriteActionSource &out = encoder.addAction(rtText(action["name"]), field<uint32_t>(action, "id", 0));
            bool ok = action.contains("sheet") ? addSheet(encoder, out, action, where)
                                               : addFrames(encoder, out, action, where);
            if (!ok) return false;
        }
        SpriteEncodeOptions options;
        options.opaqueBytes = pixelFormatBytes(field<std::string>(image_, "pixelFormat", "rgb24"));
        options.mergeGap = field<int32_t>(image_, "mergeGap", 0);
        options.compress = field<bool>(image_, "compressPixels", false);
        options.deferred = field<bool>(image_, "deferred", false);
        // The names come from the build's archive version, so the payload stores strings the way
        // that container expects.
        options.names = context_.build.containerNames();
        // This check runs only after every frame has loaded, so frame errors are reported first.
        if (options.deferred && field<bool>(image_, "compressed", false))
            return context_.error.set("game.json", at_ + "/deferred",
                                      "deferred frames only in an uncompressed entry (\"compressed\": false)");
        payload = encoder.payload(options);
        return true;
    }

private:
    // Read failures are reported by folder.read. A file that does not decode blames the file and
    // names the game.json place that referred to it.
    bool load(const std::string &file, const std::string &where, RgbaImage &picture) {
        std::vector<uint8_t> bytes;
        if (!context_.folder.read(file, where, bytes, context_.error)) return false;
        if (!decodeRgbaImage(bytes, picture))
            return context_.error.set(file, "", "a PNG image (named at game.json " + where + ")");
        return true;
    }

    // Both sides may equal kMaxSide, and only larger sizes are rejected.
    bool checkSize(const RgbaImage &picture, const std::string &file) {
        if (picture.width <= kMaxSide && picture.height <= kMaxSide) return true;
        return context_.error.set(file, "",
                                  "a frame at most 8192 x 8192 pixels, but it is " + std::to_string(picture.width) +
                                      " x " + std::to_string(picture.height));
    }

    void tick() {
        // Progress reporting is optional and is skipped when the context has none.
        if (context_.progress) context_.progress->step("image frames");
    }

    bool addFrames(SpriteEncoder &encoder, SpriteActionSource &action, const Json &json, const std::string &where) {
        const Json &frames = json["frames"];
        for (size_t f = 0; f < frames.size(); ++f) {
            const Json &frame = frames[f];
            std::string at = where + jsonPath("/frames", f);
            RgbaImage picture;
            // A "blank" frame takes only a size, and each side must be between 0 and kMaxSide.
            if (frame.contains("blank")) {
                auto [w, h] = pairOf(frame, "blank");
                if (w > kMaxSide || h > kMaxSide || w < 0 || h < 0)
                    return context_.error.set("game.json", at + "/blank", "a size from 0 x 0 to 8192 x 8192");
                picture = RgbaImage(w, h);
            } else {
                std::string file = frame["file"].get<std::string>();
                if (!load(file, at + "/file", picture) || !checkSize(picture, file)) return false;
            }
            // A missing hotSpot or step gives 0, 0.
            auto [hotX, hotY] = pairOf(frame, "hotSpot");
            auto [stepX, stepY] = pairOf(frame, "step");
            encoder.addFrame(action, std::move(picture), hotX, hotY, stepX, stepY);
            tick();
        }
        return true;
    }

    bool addSheet(SpriteEncoder &encoder, SpriteActionSource &action, const Json &json, const std::string &where) {
        const Json &sheet = json["sheet"];
        std::string file = sheet["file"].get<std::string>();
        RgbaImage picture;
        if (!load(file, where + "/sheet/file", picture)) return false;
        // rows defaults to 1, and the sheet must divide evenly into cells. Example: a 256 x 64
        // sheet with 4 columns and 1 row gives 64 x 64 cells and a default count of 4.
        int32_t columns = sheet["columns"].get<int32_t>(), rows = field<int32_t>(sheet, "rows", 1);
        if (picture.width % columns != 0 || picture.height % rows != 0)
            return context_.error.set(file, "",
                                      "a sheet that " + std::to_string(columns) + " columns and " +
                                          std::to_string(rows) + " rows cut evenly, but it is " +
                                          std::to_string(picture.width) + " x " + std::to_string(picture.height));
        int32_t w = picture.width / columns, h = picture.height / rows;
        int32_t count = field<int32_t>(sheet, "count", columns * rows);
        if (count > columns * rows)
            return context_.error.set("game.json", where + "/sheet/count",
                                      "at most " + std::to_string(columns * rows) + " frames (columns x rows)");
        RgbaImage cell(w, h);
        // The size limit is checked on one cell, not on the whole sheet, so a sheet may be larger
        // than kMaxSide as long as its cells are not.
        if (!checkSize(cell, file)) return false;
        // The action's hotSpot and step apply to every cell cut from the sheet.
        auto [hotX, hotY] = pairOf(json, "hotSpot");
        auto [stepX, stepY] = pairOf(json, "step");
        for (int32_t i = 0; i < count; ++i) {
            // Cells are taken row by row. With 4 columns and w = h = 64, cell 5 starts at x0 = 64,
            // y0 = 64.
            int32_t x0 = (i % columns) * w, y0 = (i / columns) * h;
            RgbaImage frame(w, h);
            // Each row copies w * 4 bytes, because a pixel is four RGBA bytes.
            for (int32_t y = 0; y < h; ++y) std::copy_n(picture.at(x0, y0 + y), size_t(w) * 4, frame.at(0, y));
            encoder.addFrame(action, std::move(frame), hotX, hotY, stepX, stepY);
            tick();
        }
        return true;
    }

    PackContext &context_;
    const Json &image_;
    std::string at_;
};

// Describes one sprite entry as an image, or returns false when the writers would not give back
// exactly its payload (the entry is then kept as raw bytes).
bool describeSprite(const ArchiveEntryContents &entry, const StoredStringState &names, ProjectFiles &files,
                    Json &item) {
    // The payload is parsed with the player's sprite reader. A sprite whose stored name differs
    // from its entry name is rejected.
    RWopsPtr stream(SDL_RWFromConstMem(entry.payload.data(), int(entry.payload.size())));
    std::unique_ptr<SpriteResource> sprite = readSpriteResource(stream.get(), stream.get());
    if (!sprite || sprite->name != entry.name) return false;

    SpriteEncoder encoder(sprite->name, sprite->id);
    FrameEncodingHints hints;
    bool deferred = false;
    std::vector<std::pair<std::string, RgbaImage>> pictures;
    // Frame PNGs go in a folder named from the entry name with fileNameFor.
    std::string folder = "images/" + fileNameFor(entry.name.str());
    Json actions = Json::array();
    for (const auto &action : sprite->actions()) {
        SpriteActionSource &out = encoder.addAction(action->name, action->id);
        Json frames = Json::array();
        for (int32_t f = 0; f < action->frameCount(); ++f) {
            SpriteFrame &frame = action->frame(f);
            RgbaImage picture;
            // decodeFrame also fills `hints` (opaque byte count and merge gap), which the trial
            // encode below uses.
            if (!decodeFrame(frame, picture, hints)) return false;
            // The sprite counts as deferred if any one of its frames is.
            deferred |= frame.deferred();
            Json frameJson = Json::object();
            bool blank = true;
            // Only the alpha bytes (offsets 3, 7, 11, ...) are tested. A frame whose alpha is zero
            // everywhere is written as a blank size with no PNG, and the byte comparison below
            // decides whether that still rebuilds the payload.
            for (size_t p = 3; p < picture.rgba.size() && blank; p += 4) blank = picture.rgba[p] == 0;
            if (blank) {
                frameJson["blank"] = {picture.width, picture.height};
            } else {
                // Example: action "walk", frame 0 of entry "hero" gives "images/hero/walk-0.png".
                std::string file = folder + "/" + fileNameFor(action->name.str()) + "-" + std::to_string(f) + ".png";
                frameJson["file"] = file;
                pictures.emplace_back(file, picture);
            }
            // The hot spot is the negated stored offset. The same negated values go to the
            // encoder, matching what pack passes from "hotSpot".
            if (frame.offsetX || frame.offsetY) frameJson["hotSpot"] = {-frame.offsetX, -frame.offsetY};
            if (frame.stepX || frame.stepY) frameJson["step"] = {frame.stepX, frame.stepY};
            frames.push_back(frameJson);
            encoder.addFrame(out, std::move(picture), -frame.offsetX, -frame.offsetY, frame.stepX, frame.stepY);
        }
        Json actionJson = {{"name", text(action->name)}};
        if (action->id != 0) actionJson["id"] = action->id;
        actionJson["frames"] = frames;
        actions.push_back(actionJson);
    }

    SpriteEncodeOptions options;
    // A zero hint means rgb24, the same default pack uses when "pixelFormat" is absent.
    options.opaqueBytes = hints.opaqueBytes ? hints.opaqueBytes : 3;
    options.mergeGap = hints.mergeGap;
    options.deferred = deferred;
    options.names = names;
    // Uncompressed pixels are tried first, then compressed ones. The option that matched is
    // recorded as "compressPixels".
    bool same = encoder.payload(options) == entry.payload;
    if (!same) {
        options.compress = true;
        same = encoder.payload(options) == entry.payload;
    }
    if (!same) return false;
    // PNGs are written only once the payload matches. A path that already exists rejects the whole
    // sprite.
    for (auto &[file, picture] : pictures) {
        if (files.has(file)) return false;
        files.put(file, encodePng(picture));
    }
    // Each field is written only when it differs from pack's default (id 0, rgb24, gap 0, false),
    // so pack reads back the same options.
    item = {{"name", text(entry.name)}};
    if (sprite->id != 0) item["id"] = sprite->id;
    if (options.opaqueBytes != 3) item["pixelFormat"] = pixelFormatName(options.opaqueBytes);
    if (options.mergeGap) item["mergeGap"] = options.mergeGap;
    if (options.compress) item["compressPixels"] = true;
    if (options.deferred) item["deferred"] = true;
    // The entry's compression flag is carried over, so pack sets entry.compress the same way.
    if (entry.compressed) item["compressed"] = true;
    item["actions"] = actions;
    return true;
}

}  // namespace

bool ImagesSection::pack(PackContext &context) const {
    const Json list = context.game.value("images", Json::array());
    GameBuild &build = context.build;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &image = list[i];
        // Image names are claimed in build.entryNames, so an image cannot share its name with an
        // entry added by any other section.
        if (!claimName(build.entryNames, image["name"].get<std::string>(), jsonPath("/images", i, "name"),
                       context.error))
            return false;
        ArchiveEntrySpec entry;
        entry.name = rtText(image["name"]);
        entry.kind = ResourceKindSprite;
        entry.compress = field<bool>(image, "compressed", false);
        // The block method depends on the game's format version.
        entry.method = build.blockMethod();
        if (!ImagePacker(context, image, i).pack(entry.payload)) return false;
        build.entries.push_back(std::move(entry));
    }
    return true;
}

bool ImagesSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const ArchiveEntryContents &entry : context.contents.entries) {
        // Entries that are not sprites are left to other sections. Sprites that describeSprite
        // rejects get no item here.
        if (entry.kind != ResourceKindSprite) continue;
        Json item;
        if (describeSprite(entry, context.contents.containerNames, context.files, item)) list.push_back(item);
    }
    // The images key is written even when the list is empty.
    context.game["images"] = list;
    return true;
}

}  // namespace tessary
