#pragma once
// The one rendering engine of the process: it owns the image tree, the window's dirty list and the
// screen's drawing target, and once per game frame repaints only what changed and hands exactly
// those rectangles to the window update.

#include <SDL/SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "data/resource_archive.h"
#include "data/rt_string.h"
#include "render/dirty_rect_list.h"
#include "render/image_tree.h"
#include "render/paint_info.h"
#include "render/rect.h"

namespace tessary {

class SpriteResource;

// A copy of what a surface shows, 8-bit red, green, blue, alpha (255) per pixel, rows top first.
struct ScreenPixels {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};
ScreenPixels captureSurface(SDL_Surface *surface);

class SpriteEngine {
public:
    // Receives the rectangles repainted in a frame, in repaint order; SDL_UpdateRects by default.
    using ScreenUpdate = std::function<void(SDL_Surface *surface, std::span<SDL_Rect> rects)>;
    // Finds a sprite resource by name (the cursor image); the archive's lookup when none is set.
    using SpriteLookup = std::function<SpriteResource *(const RtString &name)>;

    static constexpr uint32_t kBlack = 0xFF000000u;
    static constexpr int32_t kCursorDepth = 65535;

    // Publishes itself as the process's engine and initialises with the surface.
    explicit SpriteEngine(SDL_Surface *screen);
    ~SpriteEngine();
    SpriteEngine(const SpriteEngine &) = delete;
    SpriteEngine &operator=(const SpriteEngine &) = delete;

    // The engine of the process, or null.
    static SpriteEngine *current();

    // Takes a (new) screen surface: after every video-mode change. The tree survives and the whole
    // window is repainted at the next draw.
    void initialise(SDL_Surface *screen);
    // 0xAARRGGBB; every dirty rectangle is filled with it before drawing.
    void setBackground(uint32_t color);
    // No fill: nodes are drawn over what the window already shows.
    void clearBackground();
    // Replaces the archive with a new empty one (another game is loaded). Nodes must not show its
    // resources any more.
    void resetResources();
    // The per-frame update: walk the tree, repaint each dirty rectangle back to front, update the window.
    void draw();

    // The mouse-cursor sprite for this frame: the cursor image of the actor under the mouse (null
    // for none, which brings the system cursor back), stepped when `animate` is set.
    void updateCursor(const RtString *imageName, bool animate, int32_t x, int32_t y);

    void setScreenUpdate(ScreenUpdate update) { screenUpdate_ = std::move(update); }
    void setSpriteLookup(SpriteLookup lookup) { spriteLookup_ = std::move(lookup); }

    ImageTree *tree() const { return tree_.get(); }
    // The game's resources; owned by the engine, kept across video-mode changes.
    ResourceArchive *archive() const { return archive_.get(); }
    DirtyRectList &dirtyList() { return dirty_; }
    const PaintInfo &screenPaintInfo() const { return paint_; }
    SDL_Surface *screenSurface() const { return screen_; }
    const Rect &windowRect() const { return window_; }
    const Rect &screenRect() const { return screenRect_; }
    int32_t screenWidth() const { return screenRect_.width(); }
    int32_t screenHeight() const { return screenRect_.height(); }
    bool fillBackground() const { return fillBackground_; }
    uint32_t backgroundColor() const { return background_; }
    // What the window shows now (call after draw for the frame just drawn).
    ScreenPixels captureScreen() const { return captureSurface(screen_); }

private:
    void repaint(const Rect &area);
    // What repainting one more rectangle costs beside its pixels, for the dirty list's choice
    // between its rectangles and the whole window; negative when only the rectangles will do.
    int64_t dirtyEntryCost() const;

    SDL_Surface *screen_ = nullptr;
    DirtyRectList dirty_;
    Rect window_ = Rect::emptyRect();
    Rect screenRect_ = Rect::emptyRect();
    std::unique_ptr<ImageTree> tree_;
    std::unique_ptr<ResourceArchive> archive_;
    PaintInfo paint_;
    bool fillBackground_ = true;
    uint32_t background_ = kBlack;
    std::vector<SDL_Rect> updates_;
    ScreenUpdate screenUpdate_;
    SpriteLookup spriteLookup_;
    std::optional<RtString> lastCursor_;
};

}  // namespace tessary
