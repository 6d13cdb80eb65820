#pragma once
// Reading the visible screen for screenshots and per-frame hashes.

#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessary {

// The visible pixels as tightly packed RGB bytes, row by row.
std::vector<uint8_t> visibleRgb(SDL_Surface *surface);
// 64-bit FNV-1a over the visible RGB bytes.
uint64_t hashVisiblePixels(SDL_Surface *surface);
bool writeScreenshot(SDL_Surface *surface, const std::string &path);

}  // namespace tessary
