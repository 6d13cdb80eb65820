/*
 * Plain values whose member initializers are the defaults; a settings reader overwrites what a
 * file stores and leaves the rest, and suspendWhenInactive keeps whatever the caller set before
 * reading the indexed layout.
 */
#pragma once
// The game's settings: resolution, timing, audio, window and editor grid values.

#include <cstdint>
#include <utility>
#include <vector>

#include "data/rt_string.h"

namespace tessary {

struct GameSettings {
    int width = 640;
    int height = 480;
    bool fullscreen = false;
    int frameRate = 30;
    int audioFrequency = 44100;
    bool stereo = true;
    int mixingChannels = 8;
    bool showMouse = true;
    bool suspendWhenInactive = true;
    std::vector<std::pair<uint16_t, uint16_t>> keyRemaps;
    bool gridFlags[2] = {false, false};
    int gridWidth = 20;
    int gridHeight = 20;
    uint32_t gridColors[2] = {0, 0};
    uint32_t backgroundColor = 0;
    int32_t viewMargin = 20;
    uint8_t reserved = 0;
    RtString description;
    RtString title;
};

}  // namespace tessary
