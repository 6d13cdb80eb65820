#pragma once
// A named curve an actor walks one frame position per game frame: key points with tension,
// continuity and bias, smoothed by a Kochanek-Bartels spline, a segment at a time straight when
// its end key says so. Positions are relative to the actor's path origin.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "data/rt_string.h"

namespace tessary {

// One key point, 48 bytes as stored.
struct PathKey {
    double x = 0;
    double y = 0;
    double tension = 0;
    double continuity = 0;
    double bias = 0;
    // The segment that ends at this key is a straight line.
    uint16_t linear = 0;
    // The path index at which the curve passes through this key.
    uint16_t frame = 0;
    uint32_t reserved = 0;
};

// What the editing tool keeps with a path; play never reads it.
struct PathStoredSettings {
    std::array<uint8_t, 16> raw{};
    uint16_t first = 0;
    uint16_t second = 0;
    int32_t third = 0;
    int32_t fourth = 0;
    int32_t fifth = 0;
};

struct PathPoint {
    double x = 0;
    double y = 0;
};

class MotionPath {
public:
    static constexpr uint16_t kDimension = 2;

    MotionPath(RtString name, uint16_t frameCount, std::vector<PathKey> keys, uint16_t dimension = kDimension,
               PathStoredSettings settings = {});

    const RtString &name() const { return name_; }
    // The number of frame positions; valid indexes are 0 .. frameCount - 1.
    uint16_t frameCount() const { return frameCount_; }
    uint16_t dimension() const { return dimension_; }
    std::span<const PathKey> keys() const { return keys_; }
    const PathStoredSettings &storedSettings() const { return settings_; }

    // The curve's point at a path index. An index past the last key gives the last key's point; a
    // path without keys gives (0, 0) (such a path is never registered).
    PathPoint pointAt(int32_t index) const;
    // The point's coordinates truncated toward zero (and saturated), as actors are placed.
    int32_t xAt(int32_t index) const;
    int32_t yAt(int32_t index) const;

private:
    double splineCoordinate(size_t segment, double t, double PathKey::*coordinate) const;
    double outgoingTangent(size_t segment, double PathKey::*coordinate) const;
    double incomingTangent(size_t segment, double PathKey::*coordinate) const;

    RtString name_;
    uint16_t frameCount_;
    uint16_t dimension_;
    std::vector<PathKey> keys_;
    PathStoredSettings settings_;
};

}  // namespace tessary
