#include "actors/motion_path.h"

#include <utility>

#include "data/number_conversion.h"

namespace tessary {

MotionPath::MotionPath(RtString name, uint16_t frameCount, std::vector<PathKey> keys, uint16_t dimension,
                       PathStoredSettings settings)
    : name_(std::move(name)),
      frameCount_(frameCount),
      dimension_(dimension),
      keys_(std::move(keys)),
      settings_(settings) {}

PathPoint MotionPath::pointAt(int32_t index) const {
    if (keys_.empty()) return {};
    if (keys_.size() == 1) return {keys_[0].x, keys_[0].y};
    // The last key is the last one stored, whatever its frame number says.
    int32_t lastFrame = keys_.back().frame;
    if (index > lastFrame) index = lastFrame;
    size_t segment = 0;
    while (segment + 2 < keys_.size() && keys_[segment + 1].frame < index) ++segment;
    // Of several keys on the frame asked for, the later one holds it.
    size_t end = segment + 1;
    if (keys_[end].frame == index && end + 1 < keys_.size() && keys_[end + 1].frame == index) {
        while (end + 1 < keys_.size() && keys_[end + 1].frame == index) ++end;
        return {keys_[end].x, keys_[end].y};
    }
    const PathKey &from = keys_[segment];
    const PathKey &to = keys_[segment + 1];
    double a = from.frame;
    double b = to.frame;
    // A segment without length (keys out of order) has nothing to divide by: its end key holds it.
    if (b == a) return {to.x, to.y};
    double t = (index - a) / (b - a);
    if (to.linear) return {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
    return {splineCoordinate(segment, t, &PathKey::x), splineCoordinate(segment, t, &PathKey::y)};
}

int32_t MotionPath::xAt(int32_t index) const { return truncateToInt32(pointAt(index).x); }

int32_t MotionPath::yAt(int32_t index) const { return truncateToInt32(pointAt(index).y); }

// Hermite interpolation between the segment's two keys with their tangents.
double MotionPath::splineCoordinate(size_t segment, double t, double PathKey::*coordinate) const {
    double h2 = 3 * t * t - 2 * t * t * t;
    double h1 = 1 - h2;
    double h3 = t * t * t - 2 * t * t + t;
    double h4 = t * t * t - t * t;
    double p0 = keys_[segment].*coordinate;
    double p1 = keys_[segment + 1].*coordinate;
    return h1 * p0 + h2 * p1 + h3 * outgoingTangent(segment, coordinate) + h4 * incomingTangent(segment, coordinate);
}

// The tangent leaving the segment's first key. The first key of the path has no key before it and
// uses the segment alone; so does a key whose predecessor shares the segment's end frame, whose
// scale would divide by zero.
double MotionPath::outgoingTangent(size_t segment, double PathKey::*coordinate) const {
    const PathKey &key = keys_[segment];
    const PathKey &next = keys_[segment + 1];
    double T = key.tension, C = key.continuity, B = key.bias;
    double a = key.frame, b = next.frame;
    double p = key.*coordinate, pNext = next.*coordinate;
    if (segment == 0 || keys_[segment - 1].frame == next.frame)
        return ((1 - T) * (1 + C) * (1 + B) + (1 - T) * (1 - C) * (1 - B)) * (pNext - p) * 0.5;
    const PathKey &previous = keys_[segment - 1];
    double pPrevious = previous.*coordinate;
    return (b - a) / (b - previous.frame) *
           ((1 - T) * (1 + C) * (1 + B) * (p - pPrevious) + (1 - T) * (1 - C) * (1 - B) * (pNext - p));
}

// The tangent arriving at the segment's end key, with the same fallback for the path's last key.
double MotionPath::incomingTangent(size_t segment, double PathKey::*coordinate) const {
    const PathKey &key = keys_[segment + 1];
    const PathKey &from = keys_[segment];
    double T = key.tension, C = key.continuity, B = key.bias;
    double a = from.frame, b = key.frame;
    double p = key.*coordinate, pFrom = from.*coordinate;
    if (segment + 2 == keys_.size() || keys_[segment + 2].frame == from.frame)
        return ((1 - T) * (1 + C) * (1 - B) + (1 - T) * (1 - C) * (1 + B)) * (p - pFrom) * 0.5;
    const PathKey &after = keys_[segment + 2];
    double pAfter = after.*coordinate;
    return (b - a) / (after.frame - a) *
           ((1 - T) * (1 + C) * (1 - B) * (pAfter - p) + (1 - T) * (1 - C) * (1 + B) * (p - pFrom));
}

}  // namespace tessary
