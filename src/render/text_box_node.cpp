/*
 * Lays out rows of 16-bit text as nodes: a visible row with text gets a line node under the box,
 * and each character with a drawable glyph gets a sprite node under that line showing its glyph
 * frame of the font. setLine stores a row's text and cut length, drops the row's old nodes and
 * rebuilds it. Nodes exist only while the box is in a tree, so addedToTree rebuilds every row and
 * removedFromTree forgets them.
 */
#include "render/text_box_node.h"

#include <algorithm>

#include "render/font_resource.h"
#include "render/image_tree.h"
#include "render/sprite_node.h"

namespace tessary {

namespace {

// Clamps 64-bit sums of widths and offsets into the int32 range instead of letting them wrap.
int32_t saturate(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// A line height of 0 or less (a font whose first glyph has no step y) counts as one pixel, so
// the visible rows never divide by zero.
TextBoxNode::TextBoxNode(FontResource *font, int32_t boxWidth, int32_t boxHeight, int32_t extraSpacing,
                         int32_t alignment, Actor *owner)
    : font_(font),
      boxWidth_(boxWidth),
      boxHeight_(boxHeight),
      extraSpacing_(extraSpacing),
      alignment_(alignment),
      lineHeight_(saturate(int64_t(font ? font->lineHeight() : 0) + extraSpacing)) {
    setOwner(owner);
    // Example: box height 50 with line height 12 gives 4 visible rows.
    visibleRows_ = boxHeight_ / std::max(1, lineHeight_);
    // The max with 0 keeps a negative row count from turning into a huge size_t.
    lines_.reserve(size_t(std::max(0, visibleRows_ + (visibleRows_ > 1 ? 1 : 0))));
}

// Number of characters drawn. Example: box width 20 and advances 8, 8, 8: the third pushes the
// width to 24, so fitting is 3, kept as 3 when keepCut is set, otherwise 2.
int32_t TextBoxNode::cutLength(const std::vector<uint16_t> &text) const {
    if (!font_ || font_->textWidth(text) <= boxWidth_) return int32_t(text.size());
    int64_t width = 0;
    for (size_t j = 0; j < text.size(); ++j) {
        width += font_->advance(text[j]);
        if (width > boxWidth_) {
            const int32_t fitting = int32_t(j + 1);
            return font_->keepCut ? fitting : std::max(0, fitting - 1);
        }
    }
    return int32_t(text.size());
}

void TextBoxNode::setLine(int32_t row, const RtString &text) { setLine(row, wideUnits(text)); }

void TextBoxNode::setLine(int32_t row, std::vector<uint16_t> text) {
    if (row < 0) return;
    if (size_t(row) >= lines_.size()) lines_.resize(size_t(row) + 1);
    Line &line = lines_[size_t(row)];
    if (line.text == text) return;
    // Done before rebuilding, which only makes a line node when the row has none.
    dropRowNodes(line);
    line.cut = cutLength(text);
    line.text = std::move(text);
    rebuildRow(row);
}

void TextBoxNode::dropRowNodes(Line &line) {
    if (line.lineNode && tree()) tree()->removeNode(line.lineNode);
    line.lineNode = nullptr;
    line.glyphs.clear();
}

void TextBoxNode::rebuildRow(int32_t row) {
    Line &line = lines_[size_t(row)];
    line.width = font_ ? font_->textWidth(line.text) : 0;
    // The width is kept for every row, but nodes are made only for rows in the visible window,
    // compared in 64 bits so the sum cannot overflow.
    if (!tree() || !font_ || row < firstVisibleRow_ || row >= int64_t(firstVisibleRow_) + visibleRows_) return;
    if (line.text.empty()) return;
    int64_t offset = 0;
    if (alignment_ == AlignCentre) offset = (int64_t(boxWidth_) - line.width) / 2;
    if (alignment_ == AlignRight) offset = int64_t(boxWidth_) - line.width;
    if (!line.lineNode) {
        auto node = std::make_unique<TreeNode>();
        node->setDepth(kLineDepthBase + row);
        // Example: row 2, first visible row 0 and line height 12 put the line at y 24.
        node->setPosition(saturate(offset), saturate(int64_t(row - firstVisibleRow_) * lineHeight_));
        line.lineNode = tree()->addNode(this, std::move(node));
        if (!line.lineNode) return;
    }
    const size_t end = std::min(line.text.size(), size_t(line.cut) + size_t(firstVisibleColumn_));
    line.glyphs.assign(end, nullptr);
    int64_t pen = 0;
    for (size_t i = size_t(firstVisibleColumn_); i < end; ++i) {
        const uint16_t code = line.text[i];
        const int32_t index = font_->glyphIndex(code, true);
        // Characters without a glyph or with a zero-width frame get no node but still move the
        // pen.
        if (index >= 0 && font_->glyphAction()->frame(index).width >= 1) {
            auto glyph = std::make_unique<SpriteNode>(font_, owner());
            glyph->setHitTestable(owner() != nullptr);
            glyph->setFrame(index);
            glyph->setPosition(saturate(pen), 0);
            glyph->setDepth(int32_t(i));
            line.glyphs[i] = tree()->add(line.lineNode, std::move(glyph));
        }
        pen += font_->advance(code);
    }
}

// Rows set before insertion only stored text and width, so every row is built here once the base
// has placed the box.
void TextBoxNode::addedToTree() {
    TreeNode::addedToTree();
    for (size_t r = 0; r < lines_.size(); ++r) rebuildRow(int32_t(r));
}

// The tree removes the children first; what is left here are pointers to nodes already gone.
void TextBoxNode::removedFromTree() {
    for (Line &line : lines_) {
        line.lineNode = nullptr;
        line.glyphs.clear();
    }
}

void TextBoxNode::flush() {
    if (!tree() || !visibleWithAncestors()) return;
    for (const Line &line : lines_) {
        Rect area = Rect::emptyRect();
        for (SpriteNode *glyph : line.glyphs)
            if (glyph) area = area.united(glyph->bounds());
        if (!area.empty()) tree()->addDirty(area);
    }
}

// The copy has no owner, so its glyphs are not hit-testable; its rows are cut the same way and
// built once it enters a tree.
std::unique_ptr<TreeNode> TextBoxNode::clone() const {
    auto copy = std::make_unique<TextBoxNode>(font_, boxWidth_, boxHeight_, extraSpacing_, alignment_, nullptr);
    for (size_t r = 0; r < lines_.size(); ++r) copy->setLine(int32_t(r), lines_[r].text);
    return copy;
}

}  // namespace tessary
