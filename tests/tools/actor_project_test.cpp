// The actor scene fixture packed by the tool and played by the player: every actor is drawn where
// game.json places it, in the colour of its picture, or not at all when it is hidden or faded, and
// each animation shows the frame its direction and rate lead to.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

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

const fs::path kProject = fs::path(TESSARY_SOURCE_DIR) / "tests/projects/actor_scene";
const std::string kPlayer = std::string(TESSARY_BINARY_DIR) + "/src/tessary";

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Rgb at(int x, int y) const {
        const uint8_t *p = &rgb[size_t(y * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

Picture load(const fs::path &file) {
    Picture out;
    int channels = 0;
    stbi_uc *pixels = stbi_load(file.c_str(), &out.width, &out.height, &channels, 3);
    if (!pixels) return out;
    out.rgb.assign(pixels, pixels + size_t(out.width * out.height * 3));
    stbi_image_free(pixels);
    return out;
}

int run(const std::string &command) {
    int status = std::system((command + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ActorScene : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessary-scene-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        game_ = Json::parse(std::ifstream(kProject / "game.json"));
        for (const Json &image : game_["images"])
            for (const Json &frame : image["actions"][0]["frames"])
                frames_[image["name"]].push_back(load(kProject / frame["file"].get<std::string>()).at(0, 0));
        for (const Json &actor : game_["actors"]) actors_[actor["name"]] = actor;
    }
    void TearDown() override { fs::remove_all(dir_); }

    Picture play(int version, int frames, const fs::path &project = kProject) {
        fs::path data = dir_ / "game.dat", shot = dir_ / "shot.png";
        if (run("'" + std::string(TESSARY_TOOL) + "' pack '" + project.string() + "' -o '" + data.string() +
                "' --dat -q --format-version " + std::to_string(version)) != 0)
            return {};
        if (run("'" + kPlayer + "' --headless --fixed-clock --frames " + std::to_string(frames) + " --screenshot '" +
                shot.string() + "' --data '" + data.string() + "'") != 0)
            return {};
        return load(shot);
    }

    // The actor's place on screen: its position plus its parents' (the view looks at the origin).
    std::pair<int, int> placeOf(const Json &actor) const {
        int x = actor["x"], y = actor["y"];
        if (actor.contains("parent")) {
            auto [px, py] = placeOf(actors_.at(actor["parent"]));
            x += px, y += py;
        }
        return {x, y};
    }

    // The frame an animation shows after `steps` steps.
    int frameAfter(const Json &actor, int steps) const {
        const Json &shown = actor["animations"].back();
        if (shown.contains("sequenceOf")) {
            // Frame 0 shows the sequence's first entry; each step moves one entry on.
            std::vector<int> order = shown["frames"];
            return order[steps == 0 ? 0 : size_t(steps - 1) % order.size()];
        }
        int count = int(frames_.at(actor["name"]).size());
        int rate = shown["frameRate"], gameRate = game_["settings"]["frameRate"];
        // A slower animation advances on the first of every gameRate / rate calls.
        int moves = (steps * rate + gameRate - 1) / gameRate;
        bool forward = actor.value("animateForward", true);
        return forward ? moves % count : (count - moves % count) % count;
    }

    fs::path dir_;
    Json game_;
    std::map<std::string, std::vector<Rgb>> frames_;
    std::map<std::string, Json> actors_;
};

// Actors start in the second frame and are first stepped in the third.
TEST_F(ActorScene, EveryActorIsDrawnAsTheLayoutSaysAtEveryVersion) {
    const Rgb background{0, 0, 0};
    for (int version : {9, 22, 29}) {
        for (int frames : {2, 3, 5, 6}) {
            SCOPED_TRACE("version " + std::to_string(version) + ", " + std::to_string(frames) + " frames");
            Picture shot = play(version, frames);
            ASSERT_EQ(shot.width, game_["settings"]["width"].get<int>());
            for (const auto &[name, actor] : actors_) {
                if (name == "view") continue;
                auto [x, y] = placeOf(actor);
                bool shown = actor.value("createAtStartup", true) && actor.value("opacity", 255) != 0;
                Rgb expected = shown ? frames_[name][size_t(frameAfter(actor, frames - 2))] : background;
                EXPECT_EQ(shot.at(x + 1, y + 1), expected) << name;
                if (!actor.contains("tiles")) continue;
                for (const Json &tile : actor["tiles"]["tiles"])
                    EXPECT_EQ(shot.at(x + tile["x"].get<int>() + 1, y + tile["y"].get<int>() + 1), frames_[name][0])
                        << name << " tile " << tile["key"];
            }
        }
    }
}

// The view's stored position is the top-left corner of what the window shows.
TEST_F(ActorScene, TheViewsPositionScrollsTheWorld) {
    fs::path moved = dir_ / "moved";
    fs::copy(kProject, moved, fs::copy_options::recursive);
    Json game = game_;
    for (Json &actor : game["actors"])
        if (actor["name"] == "view") actor["x"] = -20, actor["y"] = 10;
    std::ofstream(moved / "game.json") << game.dump(2);
    Picture plain = play(29, 4);
    Picture shifted = play(29, 4, moved);
    ASSERT_EQ(plain.width, 160);
    ASSERT_EQ(shifted.width, 160);
    for (int y = 10; y < 120; ++y)
        for (int x = 0; x < 140; ++x) ASSERT_EQ(shifted.at(x + 20, y - 10), plain.at(x, y)) << x << "," << y;
}

}  // namespace
}  // namespace tessary
