#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "actors/motion_path.h"

namespace tessary {
namespace {

PathKey key(double x, double y, uint16_t frame, double tension = 0, double continuity = 0, double bias = 0,
            uint16_t linear = 0) {
    PathKey k;
    k.x = x;
    k.y = y;
    k.frame = frame;
    k.tension = tension;
    k.continuity = continuity;
    k.bias = bias;
    k.linear = linear;
    return k;
}

MotionPath path(std::vector<PathKey> keys, uint16_t frameCount = 0) {
    uint16_t frames = frameCount ? frameCount : uint16_t(keys.empty() ? 0 : keys.back().frame);
    return MotionPath(RtString("walk"), frames, std::move(keys));
}

// The Hermite curve at t = k/8 in exact integer arithmetic: 512 times the point, for whole-number
// end points and tangents. C++ integer division truncates toward zero, as placement must.
int32_t exactAt(int k, int p0, int p1, int outgoing, int incoming) {
    int h2 = 24 * k * k - 2 * k * k * k;
    int h3 = k * k * k - 16 * k * k + 64 * k;
    int h4 = k * k * k - 8 * k * k;
    return ((512 - h2) * p0 + h2 * p1 + h3 * outgoing + h4 * incoming) / 512;
}

struct SegmentCase {
    const char *what;
    int firstIndex;  // the path index at t = 0
    int step;        // path indexes per eighth of the segment
    int p0, p1, outgoing, incoming;
};

void expectSegment(const MotionPath &p, const SegmentCase &c) {
    for (int k = 0; k <= 8; ++k) {
        int index = c.firstIndex + k * c.step;
        SCOPED_TRACE(testing::Message() << c.what << ", t = " << k << "/8, index " << index);
        EXPECT_EQ(p.xAt(index), exactAt(k, c.p0, c.p1, c.outgoing, c.incoming));
        // y mirrors x: negative values must truncate toward zero, not down.
        EXPECT_EQ(p.yAt(index), exactAt(k, -c.p0, -c.p1, -c.outgoing, -c.incoming));
    }
}

TEST(MotionPathSpline, InnerTangentsUseContinuityAndBiasOfTheirOwnSide) {
    // Key 1 has continuity 0.5 and bias 0.5, so the tangents leaving and arriving differ:
    //   arriving:  8/16 x (1.5 x 0.5 x (48 - 16) + 0.5 x 1.5 x (16 - 0)) = 18
    //   leaving:   8/16 x (1.5 x 1.5 x (16 - 0) + 0.5 x 0.5 x (48 - 16)) = 22
    // End keys (all zero settings) take the chord: 16 leaving key 0, 32 arriving at key 2.
    MotionPath p = path({key(0, 0, 0), key(16, -16, 8, 0, 0.5, 0.5), key(48, -48, 16)});
    expectSegment(p, {"first segment", 0, 1, 0, 16, 16, 18});
    expectSegment(p, {"second segment", 8, 1, 16, 48, 22, 32});
}

TEST(MotionPathSpline, InnerTangentsAreScaledBySegmentLengths) {
    // Segments of 8 and 24 frames; key 1 has tension 0.5:
    //   arriving at key 1:  8/32 x (0.5 x (64 - 32) + 0.5 x (32 - 0)) = 8
    //   leaving key 1:     24/32 x (0.5 x (32 - 0) + 0.5 x (64 - 32)) = 24
    MotionPath p = path({key(0, 0, 0), key(32, -32, 8, 0.5), key(64, -64, 32)});
    expectSegment(p, {"short segment", 0, 1, 0, 32, 32, 8});
    expectSegment(p, {"long segment", 8, 3, 32, 64, 24, 32});
}

TEST(MotionPathSpline, EndTangentsMirrorBiasBetweenFirstAndLastKey) {
    // First key, continuity 0.5 and bias 0.5: (1.5 x 1.5 + 0.5 x 0.5) x 64 x 0.5 = 80.
    // Last key, tension 0.5, continuity 0.5, bias 0.5: (0.5 x 1.5 x 0.5 + 0.5 x 0.5 x 1.5) x 64 x 0.5 = 24.
    MotionPath p = path({key(0, 0, 0, 0, 0.5, 0.5), key(64, -64, 8, 0.5, 0.5, 0.5)});
    expectSegment(p, {"only segment", 0, 1, 0, 64, 80, 24});
}

TEST(MotionPathSpline, ZeroSettingsThroughCollinearKeysGiveTheMidpoint) {
    MotionPath p = path({key(0, 0, 0), key(10, 0, 10), key(20, 0, 20)});
    EXPECT_DOUBLE_EQ(p.pointAt(5).x, 5.0);
    EXPECT_DOUBLE_EQ(p.pointAt(15).x, 15.0);
}

TEST(MotionPathSpline, LinearEndKeyMakesAStraightSegmentWhateverItsSettings) {
    MotionPath p = path({key(0, 8, 0, 0.9, -0.7, 0.3), key(64, -56, 8, -2, 3, 0.5, 1), key(0, 0, 16)});
    for (int index = 0; index <= 8; ++index) {
        EXPECT_DOUBLE_EQ(p.pointAt(index).x, 8.0 * index);
        EXPECT_DOUBLE_EQ(p.pointAt(index).y, 8.0 - 8.0 * index);
    }
    // The next segment's end key is not linear: it curves.
    EXPECT_NE(p.pointAt(12).x, 32.0);
}

TEST(MotionPathPoints, OneKeyHoldsEveryIndex) {
    MotionPath p = path({key(7.9, -3.9, 0)}, 30);
    for (int index : {0, 1, 29, 500}) {
        EXPECT_EQ(p.xAt(index), 7);
        EXPECT_EQ(p.yAt(index), -3);
    }
}

TEST(MotionPathPoints, IndexesPastTheLastKeyGiveTheLastKey) {
    // The frame count runs past the last key: the tail stays on it.
    MotionPath p = path({key(0, 0, 0), key(40, 20, 10), key(90, -30, 20)}, 40);
    for (int index : {20, 21, 39, 1000, std::numeric_limits<int32_t>::max()}) {
        EXPECT_EQ(p.xAt(index), 90);
        EXPECT_EQ(p.yAt(index), -30);
    }
}

TEST(MotionPathPoints, TheLastStoredKeyEndsThePathEvenWithASmallerFrame) {
    // Keys out of frame order: the last key by position caps the index.
    MotionPath p = path({key(0, 0, 0), key(50, 50, 20), key(10, 10, 10)}, 20);
    EXPECT_EQ(p.pointAt(15).x, p.pointAt(10).x);
    EXPECT_TRUE(std::isfinite(p.pointAt(10).x));
}

TEST(MotionPathPoints, KeysSharingAFrameGiveTheLaterKeyAndNeverDivideByZero) {
    struct Case {
        const char *what;
        std::vector<PathKey> keys;
        int index;
        double x;
    };
    const Case cases[] = {
        {"two keys on frame 0", {key(1, 1, 0), key(5, 5, 0), key(9, 9, 8)}, 0, 5},
        {"two keys on the last frame", {key(0, 0, 0), key(5, 5, 8), key(9, 9, 8)}, 8, 9},
        {"three keys on one inner frame", {key(0, 0, 0), key(2, 2, 4), key(3, 3, 4), key(4, 4, 4), key(8, 8, 8)}, 4, 4},
        {"a path of two keys on one frame", {key(3, 3, 0), key(6, 6, 0)}, 0, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MotionPath p = path(c.keys, 8);
        EXPECT_DOUBLE_EQ(p.pointAt(c.index).x, c.x);
        for (int index = 0; index <= 8; ++index) EXPECT_TRUE(std::isfinite(p.pointAt(index).x)) << index;
    }
}

TEST(MotionPathPoints, HugeAndInvalidCoordinatesSaturateWhenTruncated) {
    double nan = std::numeric_limits<double>::quiet_NaN();
    MotionPath huge = path({key(1e300, -1e300, 0)}, 1);
    EXPECT_EQ(huge.xAt(0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(huge.yAt(0), std::numeric_limits<int32_t>::min());
    MotionPath invalid = path({key(nan, nan, 0), key(4, 4, 4)}, 4);
    EXPECT_EQ(invalid.xAt(2), 0);
}

TEST(MotionPathPoints, NoKeysGiveTheOrigin) {
    MotionPath p = path({}, 10);
    EXPECT_EQ(p.xAt(3), 0);
    EXPECT_EQ(p.yAt(3), 0);
}

}  // namespace
}  // namespace tessary
