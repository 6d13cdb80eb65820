#pragma once
// Small sprites for collision tests, drawn as text and encoded by the sprite writer: '#' opaque,
// '+' alpha 1, any other character transparent.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "authoring/sprite_encoder.h"
#include "render/image_tree.h"
#include "render/pixel_block.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace tessary::test {

inline RgbaImage picture(const std::vector<std::string> &rows) {
    RgbaImage image(rows.empty() ? 0 : int32_t(rows[0].size()), int32_t(rows.size()));
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) {
            char c = rows[size_t(y)][size_t(x)];
            if (c == '#') image.set(x, y, 200, 100, 50, 255);
            if (c == '+') image.set(x, y, 200, 100, 50, 1);
        }
    return image;
}

// A frame with its hot spot at its top-left corner. Transparent gaps up to `mergeGap` pixels stay
// inside a segment as alpha-0 pixels.
inline SpriteFrame encodedFrame(const RgbaImage &image, int32_t mergeGap = 0) {
    SpriteEncodeOptions options;
    options.mergeGap = mergeGap;
    std::vector<uint8_t> block = encodePixelBlock(image, options);
    SpriteFrame frame;
    frame.width = image.width;
    frame.height = image.height;
    if (block.empty()) return frame;
    auto bytes = std::make_unique<uint8_t[]>(block.size());
    std::memcpy(bytes.get(), block.data(), block.size());
    frame.pixelBlock = PixelBlock::adopt(std::move(bytes), uint32_t(block.size()), image.width, image.height);
    return frame;
}

inline std::unique_ptr<SpriteResource> encodedSprite(const std::vector<std::string> &rows, int32_t mergeGap = 0) {
    auto resource = std::make_unique<SpriteResource>(RtString("picture"), 1);
    auto action = std::make_unique<SpriteAction>(RtString("main"), 1);
    action->frames.push_back(encodedFrame(picture(rows), mergeGap));
    resource->addAction(std::move(action));
    return resource;
}

// A tree over a window of the given size, without a dirty list.
struct CollisionScene {
    explicit CollisionScene(int32_t width = 200, int32_t height = 200) {
        tree.setScreen(nullptr, Rect{0, 0, width - 1, height - 1});
    }

    SpriteNode *sprite(const std::vector<std::string> &rows, int32_t x, int32_t y, TreeNode *parent = nullptr,
                       int32_t mergeGap = 0) {
        resources.push_back(encodedSprite(rows, mergeGap));
        SpriteNode *node = tree.add(parent, std::make_unique<SpriteNode>(resources.back().get(), nullptr));
        node->setPosition(x, y);
        return node;
    }

    ImageTree tree;
    std::vector<std::unique_ptr<SpriteResource>> resources;
};

}  // namespace tessary::test
