/*
 * Converts the archive's bitmap font entries to and from a PNG glyph sheet plus a UTF-8 character
 * list. FontPacker reads the list and sheet named in game.json, cuts glyphs from a grid, applies
 * optional advances and encodes the payload. describeFont lays a stored font's glyphs into a sheet
 * at most 16 cells wide and rebuilds the payload from that description. It accepts the result only
 * if the bytes match, trying first without and then with compressed pixels. Unpack skips fonts
 * that fail this check, and pack claims each font's name in build.entryNames.
 */
#include "project/fonts_section.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <memory>

#include "authoring/font_encoder.h"
#include "data/resource.h"
#include "project/frame_pixels.h"
#include "project/global_code_section.h"
#include "project/json_values.h"
#include "project/png_file.h"
#include "render/font_resource.h"

namespace tessary {

namespace {

// This caps the sheet width in cells; fonts with fewer glyphs use one column per glyph.
constexpr int32_t kSheetColumns = 16;

// Unknown sizes and names both fall back to 3-byte rgb24, so an unrecognised "pixelFormat" string
// packs as 3-byte pixels.
const char *pixelFormatName(int bytes) { return bytes == 2 ? "rgb16" : bytes == 4 ? "rgba32" : "rgb24"; }
int pixelFormatBytes(const std::string &name) { return name == "rgb16" ? 2 : name == "rgba32" ? 4 : 3; }

// The player widens 8-bit text by sign extension, so the Latin-1 characters of game texts arrive as
// 0xFF80...0xFFFF: a list character in U+0080...U+00FF stands for that code.
uint16_t codeForCharacter(uint16_t character) {
    // For example, U+00E9 from the list becomes code 0xFFE9, while ASCII codes pass through
    // unchanged.
    return character >= 0x80 && character <= 0xFF ? uint16_t(0xFF00 | character) : character;
}

// The inverse; false for codes a character list cannot name (line breaks, surrogates, and the
// 16-bit codes 0x80...0xFF, which no game text reaches).
bool characterForCode(uint16_t code, uint16_t &character) {
    // For example, 0xFFE9 gives back U+00E9. Codes from 0x0100 up to 0xFF7F map to themselves.
    if (code == '\n' || code == '\r' || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0x80 && code <= 0xFF))
        return false;
    character = code >= 0xFF80 ? uint16_t(code & 0xFF) : code;
    return true;
}

// Three bytes at most cover every 16-bit code; for example, 0xE9 encodes as C3 A9. Surrogates
// never reach here because characterForCode refuses them.
std::string utf8Of(uint16_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

class FontPacker {
public:
    // Keeps references to the context and the font JSON, so both must outlive the packer. at_ is
    // this font's JSON path, used in error messages.
    FontPacker(PackContext &context, const Json &font, size_t index)
        : context_(context), font_(font), at_(jsonPath("/fonts", index)) {}

    // The character list and sheet are read first. "cell" must be a pair of integers, lineHeight
    // defaults to the cell height, and blankCode defaults to 32. Glyph-cutting errors are reported
    // against the PNG together with the cell size.
    bool pack(std::vector<uint8_t> &payload) {
        std::vector<uint16_t> codes;
        RgbaImage sheet;
        if (!readCodes(codes) || !readSheet(sheet)) return false;
        FontGrid grid;
        grid.cellWidth = font_["cell"][0].get<int32_t>();
        grid.cellHeight = font_["cell"][1].get<int32_t>();
        grid.spacing = field<int32_t>(font_, "spacing", 0);
        grid.proportional = field<bool>(font_, "proportional", true);
        FontSource source;
        source.name = rtText(font_["name"]);
        source.id = field<uint32_t>(font_, "id", 0);
        source.lineHeight = field<int32_t>(font_, "lineHeight", grid.cellHeight);
        source.keepCut = field<bool>(font_, "keepCut", false) ? 1 : 0;
        source.blankCode = field<uint32_t>(font_, "blankCode", 32);
        std::string reason;
        if (!glyphsFromGrid(sheet, grid, codes, source.glyphs, &reason))
            return context_.error.set(
                font_["file"].get<std::string>(), "",
                reason + " (cell " + std::to_string(grid.cellWidth) + " x " + std::to_string(grid.cellHeight) + ")");
        if (font_.contains("advances")) {
            const Json &advances = font_["advances"];
            if (advances.size() != codes.size())
                return context_.error.set("game.json", at_ + "/advances",
                                          "one advance per character (" + std::to_string(codes.size()) + ")");
            // Advance i replaces the advance of glyph i, so the list runs in the same order as the
            // characters.
            for (size_t i = 0; i < codes.size(); ++i) source.glyphs[i].advance = advances[i].get<int32_t>();
        }
        SpriteEncodeOptions options;
        options.opaqueBytes = pixelFormatBytes(field<std::string>(font_, "pixelFormat", "rgb24"));
        options.compress = field<bool>(font_, "compressPixels", false);
        options.names = context_.build.containerNames();
        payload = fontPayload(source, options);
        return true;
    }

private:
    bool readCodes(std::vector<uint16_t> &codes) {
        // Line breaks are dropped byte by byte, so the list may be wrapped. This is also why
        // characterForCode refuses to name \n and \r.
        const std::string file = font_["characters"].get<std::string>();
        std::vector<uint8_t> bytes;
        if (!context_.folder.read(file, at_ + "/characters", bytes, context_.error)) return false;
        std::string list;
        for (uint8_t b : bytes)
            if (b != '\n' && b != '\r') list += char(b);
        std::string reason;
        if (!codesFromText(list, codes, &reason)) return context_.error.set(file, "", reason);
        for (uint16_t &code : codes) code = codeForCharacter(code);
        return true;
    }

    bool readSheet(RgbaImage &sheet) {
        const std::string file = font_["file"].get<std::string>();
        std::vector<uint8_t> bytes;
        if (!context_.folder.read(file, at_ + "/file", bytes, context_.error)) return false;
        if (!decodeRgbaImage(bytes, sheet))
            return context_.error.set(file, "", "a PNG image (named at game.json " + at_ + "/file)");
        return true;
    }

    PackContext &context_;
    const Json &font_;
    std::string at_;
};

// NOLINTNEXTLINE(bugprone-exception-escape): the JSON value's noexcept move is taken for a throw
struct DescribedFont {
    Json item;
    RgbaImage sheet;
    std::string characters;
};

// Describes one font entry as a grid and a character list, or returns false when the writers
// would not give back exactly its payload (the entry is then kept as raw bytes).
bool describeFont(const ArchiveEntryContents &entry, const StoredStringState &names, DescribedFont &out) {
    // A font is rejected unless its name matches the entry, it has at least one glyph, keepCut is
    // 0 or 1, and it has exactly one code per frame.
    RWopsPtr stream(SDL_RWFromConstMem(entry.payload.data(), int(entry.payload.size())));
    std::unique_ptr<FontResource> font = readFontResource(stream.get(), stream.get());
    if (!font || font->name != entry.name || font->glyphCount() == 0 || font->keepCut > 1) return false;
    SpriteAction &glyphs = *font->glyphAction();
    const int32_t count = glyphs.frameCount();
    if (font->codes().size() != size_t(count)) return false;

    std::vector<RgbaImage> pictures;
    FrameEncodingHints hints;
    int32_t cellWidth = 1, cellHeight = 1;
    for (int32_t i = 0; i < count; ++i) {
        SpriteFrame &frame = glyphs.frame(i);
        RgbaImage picture;
        // The description has one line height and no glyph offsets. Frames with an offset, or a
        // vertical step different from frame 0's, cannot be described.
        if (frame.offsetX || frame.offsetY || frame.stepY != glyphs.frame(0).stepY ||
            !decodeFrame(frame, picture, hints))
            return false;
        // The cell is the largest glyph size in each dimension, starting from 1 by 1.
        cellWidth = std::max(cellWidth, picture.width);
        cellHeight = std::max(cellHeight, picture.height);
        pictures.push_back(std::move(picture));
    }
    // For example, 40 glyphs give 16 columns and 3 rows. A sheet wider or taller than 8192 pixels
    // is refused.
    const int32_t columns = std::min(count, kSheetColumns);
    const int32_t rows = (count + columns - 1) / columns;
    if (int64_t(columns) * cellWidth > 8192 || int64_t(rows) * cellHeight > 8192) return false;
    out.sheet = RgbaImage(columns * cellWidth, rows * cellHeight);
    out.characters.clear();
    std::vector<int32_t> advances;
    for (int32_t i = 0; i < count; ++i) {
        const RgbaImage &picture = pictures[size_t(i)];
        // Glyph i sits at the top-left of cell (i % columns, i / columns); smaller glyphs leave
        // the rest of the cell transparent.
        const int32_t x0 = (i % columns) * cellWidth, y0 = (i / columns) * cellHeight;
        // A glyph with no pixels (a zero-wide space) has no rows to copy.
        for (int32_t y = 0; picture.width > 0 && y < picture.height; ++y)
            std::copy_n(picture.at(0, y), size_t(picture.width) * 4, out.sheet.at(x0, y0 + y));
        uint16_t character = 0;
        if (!characterForCode(font->codes()[size_t(i)], character)) return false;
        out.characters += utf8Of(character);
        // Each glyph's advance is its frame's stepX.
        advances.push_back(glyphs.frame(i).stepX);
    }

    Json item = {{"name", text(entry.name)}};
    if (font->id != 0) item["id"] = font->id;
    item["file"] = "";
    item["characters"] = "";
    item["cell"] = {cellWidth, cellHeight};
    item["advances"] = advances;
    item["lineHeight"] = glyphs.frame(0).stepY;
    if (font->keepCut) item["keepCut"] = true;
    if (font->blankCode != 32) item["blankCode"] = font->blankCode;
    // The pixel size comes from the first opaque segment decoded; with none, it is 3 bytes
    // (rgb24).
    const int opaqueBytes = hints.opaqueBytes ? hints.opaqueBytes : 3;
    if (opaqueBytes != 3) item["pixelFormat"] = pixelFormatName(opaqueBytes);
    if (entry.compressed) item["compressed"] = true;

    // Packing the description must give the same bytes, with or without compressed pixels.
    std::vector<uint16_t> codes;
    FontSource source;
    source.name = font->name;
    source.id = font->id;
    source.lineHeight = glyphs.frame(0).stepY;
    source.keepCut = font->keepCut;
    source.blankCode = font->blankCode;
    // The payload is rebuilt from the sheet and list the way pack would build it, with spacing 0
    // and proportional on. The explicit advances then override the cut widths.
    if (!codesFromText(out.characters, codes) ||
        !glyphsFromGrid(out.sheet, FontGrid{cellWidth, cellHeight, 0, true}, codes, source.glyphs))
        return false;
    for (size_t i = 0; i < codes.size(); ++i) {
        // Characters are turned into player codes exactly as readCodes does.
        source.glyphs[i].code = codeForCharacter(codes[i]);
        source.glyphs[i].advance = advances[i];
    }
    SpriteEncodeOptions options;
    options.opaqueBytes = opaqueBytes;
    options.names = names;
    // The uncompressed form is tried first. "compressPixels" is recorded only when the compressed
    // form is the one that matches.
    bool same = fontPayload(source, options) == entry.payload;
    if (!same) {
        options.compress = true;
        same = fontPayload(source, options) == entry.payload;
        if (same) item["compressPixels"] = true;
    }
    out.item = std::move(item);
    return same;
}

}  // namespace

bool FontsSection::pack(PackContext &context) const {
    const Json list = context.game.value("fonts", Json::array());
    GameBuild &build = context.build;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &font = list[i];
        if (!claimName(build.entryNames, font["name"].get<std::string>(), jsonPath("/fonts", i, "name"), context.error))
            return false;
        ArchiveEntrySpec entry;
        entry.name = rtText(font["name"]);
        entry.kind = ResourceKindFont;
        // "compressed" is the archive entry's own compression, which is separate from
        // "compressPixels" inside the payload.
        entry.compress = field<bool>(font, "compressed", false);
        entry.method = build.blockMethod();
        if (!FontPacker(context, font, i).pack(entry.payload)) return false;
        build.entries.push_back(std::move(entry));
    }
    return true;
}

bool FontsSection::unpack(UnpackContext &context) const {
    Json list = Json::array();
    for (const ArchiveEntryContents &entry : context.contents.entries) {
        if (entry.kind != ResourceKindFont) continue;
        DescribedFont font;
        // Fonts that cannot be described exactly are skipped by this section.
        if (!describeFont(entry, context.contents.containerNames, font)) continue;
        const std::string base = "fonts/" + fileNameFor(text(entry.name));
        // The sheet and the list are claimed separately from the same base, so each gets a free
        // path with its own extension.
        const std::string png = context.files.claim(base + ".png", "fonts", ".png");
        context.files.put(png, encodePng(font.sheet));
        const std::string characters = context.files.claim(base + ".txt", "fonts", ".txt");
        context.files.put(characters, font.characters);
        font.item["file"] = png;
        font.item["characters"] = characters;
        list.push_back(font.item);
    }
    // "fonts" is always written, even when the list is empty.
    context.game["fonts"] = list;
    return true;
}

}  // namespace tessary
