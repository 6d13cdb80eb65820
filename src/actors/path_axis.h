#pragma once
// Which of an actor's two paths a path change sets. Changing either one restarts both walks from
// the actor's current drawn position: the caller sets the path origin there and both path
// positions to 0.

#include <cstdint>
#include <memory>
#include <optional>

#include "actors/motion_path.h"

namespace tessary {

enum class PathAxis : int32_t { Both = 0, X = 1, Y = 2 };

// The axis of a value from a script or an action record; none for a value that names no axis.
inline std::optional<PathAxis> pathAxisFromValue(int32_t value) {
    if (value < 0 || value > 2) return std::nullopt;
    return PathAxis(value);
}

// The paths driving an actor's x and y.
struct ActorPaths {
    std::shared_ptr<const MotionPath> x;
    std::shared_ptr<const MotionPath> y;

    void set(PathAxis axis, const std::shared_ptr<const MotionPath> &path) {
        if (axis != PathAxis::Y) x = path;
        if (axis != PathAxis::X) y = path;
    }
    // The name Path Finish is raised under: the x path's, else the y path's.
    const MotionPath *finishPath() const { return x ? x.get() : y.get(); }
};

}  // namespace tessary
