/*
 * Shows a string in a named font as a text box under the owner's node and afterwards reaches the
 * box through a generated id. The constructor sizes, tints, places and adds the box and counts one
 * use of the font. box() checks by id that the node is still in the tree before fits and show
 * touch it, and the destructor gives back the font use and removes the box if it is still there.
 */
#include "render/text_display.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "data/resource_archive.h"
#include "render/color_transform.h"
#include "render/font_resource.h"
#include "render/image_tree.h"
#include "render/text_box_node.h"

namespace tessary {

namespace {

constexpr uint16_t kNewLine = 10;
// Text box ids start far above the ids actors give their nodes.
constexpr int32_t kFirstTextBoxId = 1 << 30;
// Shared by every display; each new box takes the next value.
int32_t nextTextBoxId = kFirstTextBoxId;

int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Always at least one line: an empty string gives one empty line, and "a\n" gives "a" followed by
// an empty line.
std::vector<std::vector<uint16_t>> splitLines(const RtString &text) {
    std::vector<std::vector<uint16_t>> lines(1);
    for (uint16_t unit : wideUnits(text)) {
        if (unit == kNewLine)
            lines.emplace_back();
        else
            lines.back().push_back(unit);
    }
    return lines;
}

int32_t alignmentFor(int32_t code, size_t lineCount) {
    if (code == 1) return AlignCentre;
    if (code == 2) return AlignRight;
    if (code == 3) return lineCount == 1 ? AlignCentre : AlignLeft;
    return AlignLeft;
}

int32_t nextId() {
    const int32_t id = nextTextBoxId;
    // After INT32_MAX the ids start again at kFirstTextBoxId, so they stay above the actors'
    // range.
    nextTextBoxId = nextTextBoxId == INT32_MAX ? kFirstTextBoxId : nextTextBoxId + 1;
    return id;
}

}  // namespace

TextDisplay::TextDisplay(ImageTree &tree, ResourceArchive &archive, const RtString &text, const RtString &fontName,
                         const TextPlacement &placement, const TextOwner &owner)
    : tree_(tree), archive_(archive), font_(archive.findFont(fontName)) {
    // Without the font box_ stays null, so valid() is false and the destructor does nothing.
    if (!font_) return;
    const auto lines = splitLines(text);
    const int32_t boxWidth = font_->textWidth(text);
    const int32_t lineHeight = font_->lineHeight();
    const int32_t boxHeight = saturate(int64_t(lineHeight) * int64_t(lines.size()));
    auto box = std::make_unique<TextBoxNode>(font_, boxWidth, boxHeight, 0,
                                             alignmentFor(placement.alignmentCode, lines.size()), owner.actor);
    for (size_t r = 0; r < lines.size(); ++r) box->setLine(int32_t(r), lines[r]);
    ColorTransform color;
    color.set(placement.red, 0, placement.green, 0, placement.blue, 0, 255);
    box->setColorTransform(color);
    // Example: an owner 200 wide and a box 80 wide give x 60; an owner 100 high and line height 20
    // give y 40.
    const int32_t x = placement.x == -2 ? saturate((int64_t(owner.width) - boxWidth) / 2) : placement.x;
    const int32_t y = placement.y == -2 ? saturate((int64_t(owner.height) - lineHeight) / 2) : placement.y;
    id_ = nextId();
    box->setId(id_);
    box->setPosition(x, y);
    box_ = tree.add(owner.node, std::move(box));
    // The use is counted only when the tree took the box, matching the destructor's check of box_.
    if (box_) ++font_->useCount;
}

TextBoxNode *TextDisplay::box() const {
    TreeNode *node = tree_.findById(id_);
    // A node under this id that is not the box made here, or no node at all, gives null, so a box
    // removed with its parent is never reached through box_.
    return node == box_ ? box_ : nullptr;
}

bool TextDisplay::fits(const RtString &text) const {
    TextBoxNode *shown = box();
    if (!shown) return false;
    const TextSize size = measureText(*font_, text);
    return size.width <= shown->boxWidth() && size.height <= shown->boxHeight();
}

void TextDisplay::show(const RtString &text) {
    TextBoxNode *shown = box();
    if (!shown) return;
    const auto lines = splitLines(text);
    // Rows past the new text are set empty so old lines disappear; rows whose text is unchanged
    // keep their nodes.
    const int32_t rows = std::max(shown->rowCount(), int32_t(lines.size()));
    for (int32_t r = 0; r < rows; ++r)
        shown->setLine(r, size_t(r) < lines.size() ? lines[size_t(r)] : std::vector<uint16_t>{});
}

// The box may already be gone with its parent node (the id lookup tells), and the font with an
// archive emptied for another game.
TextDisplay::~TextDisplay() {
    if (!box_) return;
    if (archive_.hasResource(font_)) --font_->useCount;
    if (TreeNode *node = tree_.findById(id_); node && node == box_) tree_.removeNode(node);
}

TextSize measureText(FontResource &font, const RtString &text) {
    const auto lines = splitLines(text);
    int32_t widest = 0;
    for (const auto &line : lines) widest = std::max(widest, font.textWidth(line));
    // Example: two lines at line height 16 give height 32, whatever the line widths.
    return TextSize{widest, saturate(int64_t(font.lineHeight()) * int64_t(lines.size()))};
}

TextSize measureText(ResourceArchive &archive, const RtString &fontName, const RtString &text) {
    FontResource *font = archive.findFont(fontName);
    return font ? measureText(*font, text) : TextSize{};
}

}  // namespace tessary
