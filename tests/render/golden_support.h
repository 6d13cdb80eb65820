#pragma once
// Compares a captured screen with a golden PNG pixel for pixel. With TESSARY_WRITE_GOLDEN set it
// writes the golden picture instead (the test is then skipped), to be checked by eye.

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "authoring/sprite_encoder.h"
#include "render/sprite_engine.h"

namespace tessary::testing {

inline void expectMatchesGolden(const ScreenPixels &screen, const std::string &goldenPath) {
    if (std::getenv("TESSARY_WRITE_GOLDEN")) {
        ASSERT_TRUE(
            stbi_write_png(goldenPath.c_str(), screen.width, screen.height, 4, screen.rgba.data(), screen.width * 4));
        GTEST_SKIP() << "wrote " << goldenPath;
    }
    RgbaImage golden;
    std::string error;
    ASSERT_TRUE(loadRgbaImage(goldenPath, golden, &error)) << error;
    ASSERT_EQ(golden.width, screen.width);
    ASSERT_EQ(golden.height, screen.height);
    int mismatches = 0;
    for (int32_t y = 0; y < screen.height; ++y)
        for (int32_t x = 0; x < screen.width; ++x) {
            const uint8_t *want = golden.at(x, y);
            const uint8_t *got = &screen.rgba[size_t(y * screen.width + x) * 4];
            if (std::equal(want, want + 4, got)) continue;
            if (++mismatches <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(got[0]) << "," << int(got[1]) << ","
                              << int(got[2]) << " instead of " << int(want[0]) << "," << int(want[1]) << ","
                              << int(want[2]);
        }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace tessary::testing
