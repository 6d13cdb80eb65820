#include "render/sprite_engine.h"

#include <algorithm>

#include "render/font_resource.h"
#include "render/screen_copy.h"
#include "render/sprite_node.h"
#include "render/sprite_resource.h"

namespace tessary {

namespace {

SpriteEngine *currentEngine = nullptr;

SDL_Rect toSdlRect(const Rect &r) {
    return SDL_Rect{Sint16(r.x0), Sint16(r.y0), Uint16(r.width()), Uint16(r.height())};
}

void updateWindow(SDL_Surface *surface, std::span<SDL_Rect> rects) {
    SDL_UpdateRects(surface, int(rects.size()), rects.data());
}

uint32_t readPixel(const uint8_t *p, int bytesPerPixel) {
    switch (bytesPerPixel) {
    case 1: return p[0];
    case 2: return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
}

// Top-most nodes showing a resource of the archive (their subtrees go with them).
void collectNodesShowing(const ResourceArchive &archive, TreeNode *node, std::vector<TreeNode *> &out) {
    ImageNode *image = node->asImage();
    if (image && image->resource() && archive.hasResource(image->resource())) {
        out.push_back(node);
        return;
    }
    for (const auto &child : node->children()) collectNodesShowing(archive, child.get(), out);
}

// Copies made for the old screen format would only be remade on their next draw; frames never
// drawn again would keep them.
void dropScreenCopies(ResourceArchive &archive) {
    archive.forEachResource([](Resource &resource) {
        SpriteResource *sprite = resource.asSprite();
        if (!sprite) return;
        for (const auto &action : sprite->actions())
            for (SpriteFrame &frame : action->frames)
                if (frame.pixelBlock) frame.pixelBlock->screenForm().reset();
    });
}

}  // namespace

ScreenPixels captureSurface(SDL_Surface *surface) {
    ScreenPixels out;
    if (!surface || surface->w <= 0 || surface->h <= 0) return out;
    bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) return out;
    out.width = surface->w;
    out.height = surface->h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    const int bpp = surface->format->BytesPerPixel;
    uint8_t *dst = out.rgba.data();
    for (int32_t y = 0; y < out.height; ++y) {
        const uint8_t *row = static_cast<const uint8_t *>(surface->pixels) + ptrdiff_t(y) * surface->pitch;
        for (int32_t x = 0; x < out.width; ++x, dst += 4) {
            SDL_GetRGB(readPixel(row + ptrdiff_t(x) * bpp, bpp), surface->format, &dst[0], &dst[1], &dst[2]);
            dst[3] = 255;
        }
    }
    if (locked) SDL_UnlockSurface(surface);
    return out;
}

SpriteEngine::SpriteEngine(SDL_Surface *screen) : screenUpdate_(updateWindow) {
    // The archive reads sprites on demand only once their reader is installed.
    registerSpriteResourceCreator();
    registerFontResourceCreator();
    currentEngine = this;
    initialise(screen);
}

// Nodes go before the resources they show; deferred frames read the archive's stream.
SpriteEngine::~SpriteEngine() {
    tree_.reset();
    archive_.reset();
    paint_.unbind();
    if (currentEngine == this) currentEngine = nullptr;
}

SpriteEngine *SpriteEngine::current() { return currentEngine; }

void SpriteEngine::initialise(SDL_Surface *screen) {
    const ScreenFormatKey oldFormat = screenFormatKeyOf(paint_);
    screen_ = screen;
    paint_.unbind();
    if (screen_) paint_.bindSurface(screen_);
    if (archive_ && screenFormatKeyOf(paint_) != oldFormat) dropScreenCopies(*archive_);
    screenRect_ = screen_ ? Rect{0, 0, screen_->w - 1, screen_->h - 1} : Rect::emptyRect();
    window_ = screenRect_;
    fillBackground_ = true;
    background_ = kBlack;
    if (tree_) dirty_.clear();
    dirty_.setArea(window_);
    if (!archive_) archive_ = std::make_unique<ResourceArchive>();
    if (!tree_) tree_ = std::make_unique<ImageTree>();
    tree_->setScreen(&dirty_, window_);
    // Bounds that depend on the window (tiling, whole-area regions) are recomputed on the next walk.
    tree_->topRoot()->invalidate();
}

// Nodes left showing the old archive's resources (cursor sprites stay in the tree) would point at
// freed pictures: they are removed with it.
void SpriteEngine::resetResources() {
    if (tree_ && archive_) {
        std::vector<TreeNode *> stale;
        collectNodesShowing(*archive_, tree_->mainRoot(), stale);
        for (TreeNode *node : stale) tree_->removeNode(node);
    }
    lastCursor_.reset();
    archive_ = std::make_unique<ResourceArchive>();
}

void SpriteEngine::setBackground(uint32_t color) {
    fillBackground_ = true;
    background_ = color;
    dirty_.add(window_);
}

void SpriteEngine::clearBackground() {
    fillBackground_ = false;
    background_ = kBlack;
    dirty_.add(window_);
}

void SpriteEngine::repaint(const Rect &area) {
    if (fillBackground_) {
        SDL_Rect r = toSdlRect(area);
        Uint32 mapped =
            SDL_MapRGB(screen_->format, Uint8(background_ >> 16), Uint8(background_ >> 8), Uint8(background_));
        SDL_FillRect(screen_, &r, mapped);
    }
    if (tree_) tree_->drawArea(paint_, area);
}

// Every rectangle is drawn by its own descent through the tree, which tests each node's bounds
// against it: beside its pixels, a rectangle costs about a few pixels' worth per node (counted by
// the last walk). Only with the background filled does repainting more than changed leave the
// same pixels.
int64_t SpriteEngine::dirtyEntryCost() const {
    constexpr int64_t kNodeTestCost = 4;
    if (!fillBackground_ || !tree_) return -1;
    return int64_t(tree_->nodeCount()) * kNodeTestCost;
}

void SpriteEngine::draw() {
    if (!screen_) return;
    bool locked = SDL_MUSTLOCK(screen_) && SDL_LockSurface(screen_) == 0;
    paint_.refreshPixels();
    // Once the changes cost more than repainting the window, the walk stops recording them.
    // Rectangles added between frames are merged as usual and weighed here with the rest: by the
    // last walk's node count during this walk, and by this walk's own count after it.
    dirty_.setEntryCost(dirtyEntryCost());
    if (tree_) tree_->walk();
    dirty_.setEntryCost(dirtyEntryCost());
    dirty_.setEntryCost(-1);
    updates_.clear();
    for (const auto &entry : dirty_.entries()) updates_.push_back(toSdlRect(entry.rect()));
    for (const auto &entry : dirty_.entries()) repaint(entry.rect());
    dirty_.clear();
    // The window may only be updated once the surface is unlocked.
    if (locked) SDL_UnlockSurface(screen_);
    if (!updates_.empty() && screenUpdate_) screenUpdate_(screen_, updates_);
}

void SpriteEngine::updateCursor(const RtString *imageName, bool animate, int32_t x, int32_t y) {
    if (!tree_) return;
    if (!imageName) {
        SDL_ShowCursor(SDL_ENABLE);
        if (lastCursor_) {
            if (TreeNode *last = tree_->findByName(*lastCursor_)) last->setVisible(0);
        }
        lastCursor_.reset();
        return;
    }
    SpriteResource *resource = spriteLookup_ ? spriteLookup_(*imageName)
                               : archive_    ? archive_->findSprite(*imageName)
                                             : nullptr;
    if (!resource) return;
    SDL_ShowCursor(SDL_DISABLE);
    TreeNode *node = tree_->findByName(*imageName);
    if (!node) {
        auto sprite = std::make_unique<SpriteNode>(resource, nullptr);
        sprite->setName(*imageName);
        node = tree_->add(tree_->mainRoot(), std::move(sprite));
        node->setDepth(kCursorDepth);
        node->setHitTestable(false);
    }
    node->setPosition(x, y);
    if (lastCursor_ && *lastCursor_ != *imageName) {
        if (TreeNode *last = tree_->findByName(*lastCursor_)) last->setVisible(0);
    }
    node->setVisible(1);
    if (animate) {
        if (SpriteNode *sprite = node->asSprite()) sprite->step(true, 30);
    }
    lastCursor_ = *imageName;
}

}  // namespace tessary
