// The spline path fixture packed by the tool and played by the player: each actor is drawn, frame
// after frame, where the curve of its path puts it, the curve computed here from the keys in
// game.json; a path on x alone leaves y alone, and "random path" follows one of the game's paths.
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

// The top-left pixel of the colour in a screenshot, or (-1, -1) when it is nowhere.
Spot findColour(const fs::path &file, int r, int g, int b) {
    int width = 0, height = 0, channels = 0;
    stbi_uc *pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    Spot found{-1, -1};
    for (int y = 0; pixels && y < height && found.x < 0; ++y)
        for (int x = 0; x < width; ++x) {
            const stbi_uc *p = pixels + (size_t(y) * width + x) * 3;
            if (p[0] == r && p[1] == g && p[2] == b) {
                found = {x, y};
                break;
            }
        }
    stbi_image_free(pixels);
    return found;
}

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
        fs::path shot = play(frames);
        int steps = frames - 2;
        EXPECT_EQ(findColour(shot, 0, 0, 255), onPath("Swoop", "swoop", steps));
        Spot walker = onPath("Walker", "zigzag", steps);
        EXPECT_EQ(findColour(shot, 255, 255, 0), (Spot{walker.x, origins_["Walker"].y})) << "no path on y";
        Spot drifter = findColour(shot, 255, 0, 255);
        for (const auto &[name, curve] : curves_)
            if (onPath("Drifter", name, steps) == drifter) ++drifterFits[name];
    }
    // Under the fixed clock "random path" settles on one of the game's paths and follows it.
    bool followsOne = false;
    for (const auto &[name, count] : drifterFits) followsOne |= count == int(std::size(kFrames));
    EXPECT_TRUE(followsOne) << "the random path's actor leaves every path of the game";
}

}  // namespace
}  // namespace tessary
