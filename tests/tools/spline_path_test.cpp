// The spline path fixture packed by the tool and played by the player: each actor is drawn, frame
// after frame, where the curve of its path puts it, the curve computed here from the keys in
// game.json; a path on x alone leaves y alone, "random path" follows one of the game's paths, tiles
// travel with their actor, a faded actor on a path is never drawn, and a script placed by the
// project's "scripts" moves its actor.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace tessary {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kProject = fs::path(TESSARY_SOURCE_DIR) / "tests/projects/spline_path";
const std::string kPlayer = std::string(TESSARY_BINARY_DIR) + "/src/tessary";

int run(const std::string &command) {
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Spot {
    int x = 0, y = 0;
    bool operator==(const Spot &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Spot &spot) { return out << "(" << spot.x << ", " << spot.y << ")"; }

// A screenshot, searched by colour.
class Shot {
public:
    explicit Shot(const fs::path &file) {
        int channels = 0;
        stbi_uc *pixels = stbi_load(file.c_str(), &width_, &height_, &channels, 3);
        if (pixels) rgb_.assign(pixels, pixels + size_t(width_) * height_ * 3);
        stbi_image_free(pixels);
    }

    // The top-left pixel of the colour (the first in reading order), or (-1, -1) when it is nowhere.
    Spot find(int r, int g, int b) const {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (is(x, y, r, g, b)) return {x, y};
        return {-1, -1};
    }
    int count(int r, int g, int b) const {
        int n = 0;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) n += is(x, y, r, g, b);
        return n;
    }
    bool is(int x, int y, int r, int g, int b) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
        const uint8_t *p = &rgb_[(size_t(y) * width_ + x) * 3];
        return p[0] == r && p[1] == g && p[2] == b;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgb_;
};

// A path as game.json gives it, and its point at a path index: a Kochanek-Bartels curve through
// the keys, a segment straight when its end key is linear.
class Curve {
public:
    explicit Curve(const Json &path) : frames_(path.value("frames", path["keys"].back()["frame"].get<int>() + 1)) {
        for (const Json &k : path["keys"])
            keys_.push_back({k.value("x", 0.0), k.value("y", 0.0), k.value("tension", 0.0), k.value("continuity", 0.0),
                             k.value("bias", 0.0), k.value("linear", false), k["frame"].get<int>()});
    }
    int frames() const { return frames_; }

    // Coordinates truncated toward zero, as actors are placed.
    Spot at(int index) const {
        return {int(std::trunc(coordinate(index, &Key::x))), int(std::trunc(coordinate(index, &Key::y)))};
    }

private:
    struct Key {
        double x, y, t, c, b;
        bool linear;
        int frame;
    };

    double coordinate(int index, double Key::*p) const {
        index = std::min(index, keys_.back().frame);
        size_t i = 0;
        while (keys_[i + 1].frame < index) ++i;
        const Key &k0 = keys_[i], &k1 = keys_[i + 1];
        double a = k0.frame, b = k1.frame, t = (index - a) / (b - a);
        double d = k1.*p - k0.*p;
        if (k1.linear) return k0.*p + t * d;
        double outgoing = 0, incoming = 0;
        if (i == 0) {
            outgoing = ((1 - k0.t) * (1 + k0.c) * (1 + k0.b) + (1 - k0.t) * (1 - k0.c) * (1 - k0.b)) * d * 0.5;
        } else {
            const Key &before = keys_[i - 1];
            outgoing =
                (b - a) / (b - before.frame) *
                ((1 - k0.t) * (1 + k0.c) * (1 + k0.b) * (k0.*p - before.*p) + (1 - k0.t) * (1 - k0.c) * (1 - k0.b) * d);
        }
        if (i + 2 == keys_.size()) {
            incoming = ((1 - k1.t) * (1 + k1.c) * (1 - k1.b) + (1 - k1.t) * (1 - k1.c) * (1 + k1.b)) * d * 0.5;
        } else {
            const Key &after = keys_[i + 2];
            incoming =
                (b - a) / (after.frame - a) *
                ((1 - k1.t) * (1 + k1.c) * (1 - k1.b) * (after.*p - k1.*p) + (1 - k1.t) * (1 - k1.c) * (1 + k1.b) * d);
        }
        double t2 = t * t, t3 = t2 * t;
        double h2 = 3 * t2 - 2 * t3;
        return (1 - h2) * k0.*p + h2 * k1.*p + (t3 - 2 * t2 + t) * outgoing + (t3 - t2) * incoming;
    }

    int frames_;
    std::vector<Key> keys_;
};

class SplinePath : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessary-spline-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        game_ = Json::parse(std::ifstream(kProject / "game.json"));
        for (const Json &path : game_["paths"]) curves_.emplace(path["name"].get<std::string>(), Curve(path));
        for (const Json &actor : game_["actors"]) origins_[actor["name"]] = {actor.value("x", 0), actor.value("y", 0)};
        ASSERT_EQ(run("'" + std::string(TESSARY_TOOL) + "' pack '" + kProject.string() + "' -o '" +
                      (dir_ / "game.dat").string() + "' --dat -q"),
                  0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The screenshot after `frames` frames.
    fs::path play(int frames) {
        fs::path shot = dir_ / ("shot-" + std::to_string(frames) + ".png");
        EXPECT_EQ(run("'" + kPlayer + "' --headless --fixed-clock --frames " + std::to_string(frames) +
                      " --screenshot '" + shot.string() + "' --data '" + (dir_ / "game.dat").string() + "'"),
                  0);
        return shot;
    }

    // Where an actor on `path` stands once it has taken `steps` steps along it.
    Spot onPath(const std::string &actor, const std::string &path, int steps) const {
        const Curve &curve = curves_.at(path);
        Spot offset = curve.at(steps % curve.frames());
        Spot origin = origins_.at(actor);
        return {origin.x + offset.x, origin.y + offset.y};
    }

    fs::path dir_;
    Json game_;
    std::map<std::string, Curve> curves_;
    std::map<std::string, Spot> origins_;
};

// Actors appear in the second frame and take their first step in the third. The frames chosen
// reach every segment of both paths, the indexes past the last key, and the wrap back to 0.
const int kFrames[] = {2, 3, 6, 9, 13, 18, 23, 27, 31, 35, 38, 41, 44, 45, 46, 47, 50};

TEST_F(SplinePath, ActorsAreDrawnWhereTheirPathsCurvesPutThem) {
    std::map<std::string, int> drifterFits;
    for (int frames : kFrames) {
        SCOPED_TRACE(std::to_string(frames) + " frames");
        Shot shot(play(frames));
        int steps = frames - 2;
        EXPECT_EQ(shot.find(0, 0, 255), onPath("Swoop", "swoop", steps));
        Spot walker = onPath("Walker", "zigzag", steps);
        EXPECT_EQ(shot.find(255, 255, 0), (Spot{walker.x, origins_["Walker"].y})) << "no path on y";
        Spot drifter = shot.find(255, 0, 255);
        for (const auto &[name, curve] : curves_)
            if (onPath("Drifter", name, steps) == drifter) ++drifterFits[name];
        // The tiles travel with their actor; the faded actor on a path is drawn nowhere, so the
        // green pixels are exactly the three 8 x 8 squares of the tiled one.
        Spot tiled = onPath("Tiled", "zigzag", steps);
        tiled.y = origins_["Tiled"].y;
        EXPECT_EQ(shot.find(0, 255, 0), tiled);
        for (int dx : {8, 16}) EXPECT_TRUE(shot.is(tiled.x + dx + 7, tiled.y + 7, 0, 255, 0)) << "tile at +" << dx;
        EXPECT_EQ(shot.count(0, 255, 0), 3 * 8 * 8);
        // A script of the game's "scripts" runs when its actor is created and moves it for good.
        EXPECT_EQ(shot.find(255, 255, 255), (Spot{150, 20}));
    }
    // Under the fixed clock "random path" settles on one of the game's paths and follows it.
    bool followsOne = false;
    for (const auto &[name, count] : drifterFits) followsOne |= count == int(std::size(kFrames));
    EXPECT_TRUE(followsOne) << "the random path's actor leaves every path of the game";
}

}  // namespace
}  // namespace tessary
