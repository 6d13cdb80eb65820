#pragma once
// Text tied to an actor: the font fetched by name, a box sized to the text, glyphs tinted with
// the text colour, placed on the owner's node (or the main root). The font's use count tracks
// the text objects that share it.

#include <cstdint>

#include "data/rt_string.h"

namespace tessary {

class Actor;
class FontResource;
class ImageTree;
class ResourceArchive;
class TextBoxNode;
class TreeNode;

struct TextPlacement {
    int32_t alignmentCode = 0;  // 1 centred, 2 right, 3 centred when one line else left, other: left
    uint8_t red = 255, green = 255, blue = 255;
    // -2 centres on the owner: horizontally the box, vertically the first line.
    int32_t x = 0, y = 0;
};

// Where the text goes: the owner's node (null for the main root) and the owner's size.
struct TextOwner {
    Actor *actor = nullptr;
    TreeNode *node = nullptr;
    int32_t width = 0, height = 0;
};

class TextDisplay {
public:
    // Null text box when the archive has no font of that name.
    TextDisplay(ImageTree &tree, ResourceArchive &archive, const RtString &text, const RtString &fontName,
                const TextPlacement &placement, const TextOwner &owner);
    ~TextDisplay();
    TextDisplay(const TextDisplay &) = delete;
    TextDisplay &operator=(const TextDisplay &) = delete;

    bool valid() const { return box_ != nullptr; }
    // Whether `text` fits the box as made (widest line and line count).
    bool fits(const RtString &text) const;
    // Shows `text` in the box as it is: its lines from the first row on, rows after it emptied.
    void show(const RtString &text);
    TextBoxNode *box() const;
    FontResource *font() const { return font_; }
    int32_t boxId() const { return id_; }

private:
    ImageTree &tree_;
    ResourceArchive &archive_;
    FontResource *font_ = nullptr;
    TextBoxNode *box_ = nullptr;
    int32_t id_ = -1;
};

struct TextSize {
    int32_t width = 0, height = 0;
};
// Widest line (split at code 10) by line height times line count; 0 x 0 without the font.
TextSize measureText(ResourceArchive &archive, const RtString &fontName, const RtString &text);
TextSize measureText(FontResource &font, const RtString &text);

}  // namespace tessary
