#pragma once
// A few lines of text laid out in a box as one sprite node per visible glyph, aligned left,
// centred or right; lines wider than the box are cut.

#include <cstdint>
#include <memory>
#include <vector>

#include "data/rt_string.h"
#include "render/tree_node.h"

namespace tessary {

class FontResource;
class SpriteNode;

enum TextAlignment : int32_t { AlignLeft = 0, AlignCentre = 1, AlignRight = 2 };

class TextBoxNode : public TreeNode {
public:
    // Line nodes sit above anything else a text box could hold.
    static constexpr int32_t kLineDepthBase = 65536;

    struct Line {
        std::vector<uint16_t> text;
        TreeNode *lineNode = nullptr;
        // By character index; null where the character draws nothing.
        std::vector<SpriteNode *> glyphs;
        int32_t width = 0;
        int32_t cut = 0;
    };

    TextBoxNode(FontResource *font, int32_t boxWidth, int32_t boxHeight, int32_t extraSpacing, int32_t alignment,
                Actor *owner);

    TextBoxNode *asTextBox() override { return this; }
    std::unique_ptr<TreeNode> clone() const override;
    void flush() override;
    void addedToTree() override;
    void removedFromTree() override;

    // Sets the text of row r (rows grow to hold it); nothing for r < 0 or an unchanged text. Rows
    // are built as glyph nodes once the box is in a tree.
    void setLine(int32_t row, const RtString &text);
    void setLine(int32_t row, std::vector<uint16_t> text);

    FontResource *font() const { return font_; }
    int32_t boxWidth() const { return boxWidth_; }
    int32_t boxHeight() const { return boxHeight_; }
    int32_t alignment() const { return alignment_; }
    int32_t extraSpacing() const { return extraSpacing_; }
    int32_t lineHeight() const { return lineHeight_; }
    int32_t visibleRows() const { return visibleRows_; }
    int32_t rowCount() const { return int32_t(lines_.size()); }
    const Line &line(int32_t row) const { return lines_[size_t(row)]; }

private:
    int32_t cutLength(const std::vector<uint16_t> &text) const;
    void rebuildRow(int32_t row);
    void dropRowNodes(Line &line);

    FontResource *font_;
    int32_t boxWidth_;
    int32_t boxHeight_;
    int32_t extraSpacing_;
    int32_t alignment_;
    int32_t lineHeight_;
    int32_t visibleRows_;
    int32_t firstVisibleRow_ = 0;
    int32_t firstVisibleColumn_ = 0;
    std::vector<Line> lines_;
};

}  // namespace tessary
