#include <algorithm>
#include <cmath>

#include "game/sound_system.h"

namespace tessary {

namespace {

// trunc(value x scale) within +-limit; NaN is 0.
int saturatedScale(double value, double scale, int limit) {
    if (std::isnan(value)) return 0;
    double scaled = std::trunc(value * scale);
    if (scaled > limit) return limit;
    if (scaled < -limit) return -limit;
    return int(scaled);
}

}  // namespace

// Volumes above full are capped by the mixer anyway; a large limit keeps the value a script gave
// visible to anything that checks it, without overflow.
int scaledVolume(double volume) { return saturatedScale(volume, kFullVolume, 1 << 30); }

int scaledPan(double pan) { return saturatedScale(pan, kFullPan, kFullPan); }

void SoundSystem::applyScriptMusicVolume(double before, double after) {
    // NaN never equals what the script was given, so it counts as a change (to silence).
    if (!deviceOpen() || after == before) return;
    setMusicVolume(std::clamp(scaledVolume(after), 0, kFullVolume));
}

}  // namespace tessary
