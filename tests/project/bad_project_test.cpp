// Projects that must not pack: each fails with one precise message naming the file, the place in
// it and what was expected.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "authoring/script_record_writer.h"
#include "authoring/sprite_encoder.h"
#include "authoring/stored_string_writer.h"
#include "project/png_file.h"
#include "project_test_support.h"

namespace tessary::test {
namespace {

// One project that must fail. name labels the trace, gameJson becomes game.json, textFiles and
// images are written beside it under their relative paths, and expected is the exact text of
// error.text().
struct BadProject {
    const char *name;
    std::string gameJson;
    std::vector<std::pair<std::string, std::string>> textFiles;
    std::vector<std::pair<std::string, RgbaImage>> images;
    std::string expected;
};

// Gives every pixel the same colour; the cases that use it depend only on its width and height.
RgbaImage opaque(int32_t w, int32_t h) {
    RgbaImage image(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) image.set(x, y, 10, 20, 30);
    return image;
}

// Builds an image "pic" with one action "a" whose frame list holds frame. extra is pasted right
// after the name, so it must end in ", " to keep the JSON valid.
std::string oneFrameImage(const std::string &frame, const std::string &extra = "") {
    return R"({"images": [{"name": "pic", )" + extra + R"("actions": [{"name": "a", "frames": [)" + frame + "]}]}]}";
}

// Builds one font "f" with picture f.png, character list f.txt and a 4 × 6 cell. extra goes before
// "cell" and must end in ", ".
std::string oneFont(const std::string &extra) {
    return R"({"fonts": [{"name": "f", "file": "f.png", "characters": "f.txt", )" + extra + R"("cell": [4, 6]}]})";
}

// A game with the timer "tick" and one event set whose only action is `action`.
std::string eventSetWith(const std::string &action) {
    // action is pasted as the only element of the event set's action list, so it must be one JSON
    // object.
    return R"({"timers": [{"name": "tick", "interval": 10}], "eventSets": [{"name": "s", "actions": [)" + action +
           "]}]}";
}

// The expected texts show the message forms. Schema errors give the file and a JSON pointer. Parse
// and compile errors give the file and a line. A file named from game.json gives its own path,
// then "named at" and the pointer that names it.
std::vector<BadProject> badProjects() {
    // The sheet and font cases trace as follows. A 10-pixel-wide sheet does not split into 3
    // columns. A 4 × 2 sheet with 2 columns and 1 row holds 2 frames, fewer than the count of 3. A
    // 10-pixel-wide font picture is not a multiple of the 4-pixel cell, and an 8 × 6 picture holds
    // 2 cells for the 3 characters of "ABC". "A\xC3" ends in the middle of a UTF-8 sequence.
    return {
        {"wrong type",
         R"({"settings": {"width": "wide"}})",
         {},
         {},
         "game.json: /settings/width: expected an integer from 0 to 65535 (Pixels; a stored 0 is kept as it is.)"},
        {"out of range",
         R"({"settings": {"frameRate": 65536}})",
         {},
         {},
         "game.json: /settings/frameRate: expected an integer from 0 to 65535 (Frames per second; a stored 0 runs like "
         "1.)"},
        {"unknown setting",
         R"({"settings": {"widht": 3}})",
         {},
         {},
         "game.json: /settings: no property 'widht' here; expected one of: audio, background, description, frameRate, "
         "fullscreen, grid, height, keyRemaps, nextDepth, reserved, showMouse, suspendWhenInactive, title, viewMargin, "
         "width"},
        {"missing field",
         R"({"timers": [{"name": "t"}]})",
         {},
         {},
         "game.json: /timers/0: Missing required property 'interval'."},
        {"bad colour",
         R"({"settings": {"background": "blue"}})",
         {},
         {},
         "game.json: /settings/background: expected a string matching ^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$ "
         "(#rrggbb or #aarrggbb.)"},
        {"bad enum",
         R"({"variables": [{"name": "a", "type": "string"}]})",
         {},
         {},
         "game.json: /variables/0/type: expected one of \"integer\", \"real\", \"text\""},
        {"not JSON",
         "{\n  \"settings\": {\"width\": 3,}\n}\n",
         {},
         {},
         "game.json:2: valid JSON (the text stops being JSON at column 27)"},
        {"duplicate variable",
         R"({"variables": [{"name": "a"}, {"name": "b"}, {"name": "a"}]})",
         {},
         {},
         "game.json: /variables/2/name: a name not used before, but \"a\" is a duplicate"},
        {"duplicate actor key",
         R"({"actors": [{"name": "a", "clone": 1}, {"name": "b"}, {"name": "a", "clone": 1}]})",
         {},
         {},
         "game.json: /actors/2/name: a name not used before, but \"a.1\" is a duplicate"},
        {"canvas picture missing",
         R"({"actors": [{"name": "c", "kind": "canvas", "canvas": {"file": "c.png"}}]})",
         {},
         {},
         "c.png: cannot be read (named at game.json /actors/0/canvas/file)"},
        {"canvas picture not a PNG",
         R"({"actors": [{"name": "c", "kind": "canvas", "canvas": {"file": "c.png"}}]})",
         {{"c.png", "not a picture"}},
         {},
         "c.png: a PNG image (named at game.json /actors/0/canvas/file)"},
        {"unknown actor kind",
         R"({"actors": [{"name": "c", "kind": "sprite"}]})",
         {},
         {},
         "game.json: /actors/0/kind: expected one of \"animated\", \"canvas\", \"axis\", \"view\", \"outlinedRegion\", "
         "\"filledRegion\" or an integer from 0 to 65535 (Stored from format version 14; a record named \"view\" is "
         "always the view.)"},
        {"duplicate timer",
         R"({"timers": [{"name": "t", "interval": 1}, {"name": "t", "interval": 2}]})",
         {},
         {},
         "game.json: /timers/1/name: a name not used before, but \"t\" is a duplicate"},
        {"image and resource share a name",
         R"({"images": [{"name": "x", "actions": []}], "resources": [{"name": "x", "type": "text", "file": "x.txt"}]})",
         {{"x.txt", "hello"}},
         {},
         "game.json: /resources/0/name: a name not used before, but \"x\" is a duplicate"},
        {"missing image",
         oneFrameImage(R"({"file": "images/missing.png"})"),
         {},
         {},
         "images/missing.png: cannot be read (named at game.json /images/0/actions/0/frames/0/file)"},
        {"unreadable image",
         oneFrameImage(R"({"file": "images/a.png"})"),
         {{"images/a.png", "not a picture"}},
         {},
         "images/a.png: a PNG image (named at game.json /images/0/actions/0/frames/0/file)"},
        {"image too large",
         oneFrameImage(R"({"file": "wide.png"})"),
         {},
         {{"wide.png", opaque(8193, 1)}},
         "wide.png: a frame at most 8192 x 8192 pixels, but it is 8193 x 1"},
        {"path outside the project",
         oneFrameImage(R"({"file": "../x.png"})"),
         {},
         {},
         "game.json: /images/0/actions/0/frames/0/file: a relative path inside the project folder, not \"../x.png\""},
        {"frame without picture",
         oneFrameImage(R"({"hotSpot": [1, 1]})"),
         {},
         {},
         "game.json: /images/0/actions/0/frames/0: Missing required property 'file'."},
        {"duplicate action",
         R"({"images": [{"name": "p", "actions": [{"name": "a", "frames": []}, {"name": "a", "frames": []}]}]})",
         {},
         {},
         "game.json: /images/0/actions/1/name: a name not used before, but \"a\" is a duplicate"},
        {"sheet that does not divide",
         R"({"images": [{"name": "p", "actions": [{"name": "a", "sheet": {"file": "s.png", "columns": 3}}]}]})",
         {},
         {{"s.png", opaque(10, 2)}},
         "s.png: a sheet that 3 columns and 1 rows cut evenly, but it is 10 x 2"},
        {"sheet count above the grid",
         R"({"images": [{"name": "p", "actions": [{"name": "a", "sheet": {"file": "s.png", "columns": 2, "count": 3}}]}]})",
         {},
         {{"s.png", opaque(4, 2)}},
         "game.json: /images/0/actions/0/sheet/count: at most 2 frames (columns x rows)"},
        {"deferred in a compressed entry",
         oneFrameImage(R"({"blank": [1, 1]})", R"("deferred": true, "compressed": true, )"),
         {},
         {},
         "game.json: /images/0/deferred: deferred frames only in an uncompressed entry (\"compressed\": false)"},
        {"font cell that does not divide",
         oneFont(""),
         {{"f.txt", "AB"}},
         {{"f.png", opaque(10, 6)}},
         "f.png: the cell size does not divide the picture (cell 4 x 6)"},
        {"font with more characters than cells",
         oneFont(""),
         {{"f.txt", "ABC"}},
         {{"f.png", opaque(8, 6)}},
         "f.png: the picture has 2 cells for 3 characters (cell 4 x 6)"},
        {"font characters not UTF-8",
         oneFont(""),
         {{"f.txt", "A\xC3"}},
         {{"f.png", opaque(8, 6)}},
         "f.txt: the character list is not UTF-8 text of 16-bit characters"},
        {"font advances not one per character",
         oneFont(R"("advances": [3], )"),
         {{"f.txt", "AB"}},
         {{"f.png", opaque(8, 6)}},
         "game.json: /fonts/0/advances: one advance per character (2)"},
        {"font without a cell size",
         R"({"fonts": [{"name": "f", "file": "f.png", "characters": "f.txt"}]})",
         {},
         {},
         "game.json: /fonts/0: Missing required property 'cell'."},
        {"font and image share a name",
         R"({"images": [{"name": "f", "actions": []}], "fonts": [{"name": "f", "file": "f.png", "characters": "f.txt", "cell": [4, 6]}]})",
         {{"f.txt", "AB"}},
         {{"f.png", opaque(8, 6)}},
         "game.json: /fonts/0/name: a name not used before, but \"f\" is a duplicate"},
        {"missing embedded file",
         R"({"files": [{"name": "sounds\\x.wav", "sound": true}]})",
         {},
         {},
         "files/sounds/x.wav: cannot be read (named at game.json /files/0/name)"},
        {"script file that does not compile",
         R"({"globalCode": [{"name": "g", "file": "scripts/bad.c"}]})",
         {{"scripts/bad.c", "int f()\n{\n    return 1 +;\n}\n"}},
         {},
         "scripts/bad.c:3: Syntax error"},
        {"inline script that does not compile",
         R"({"globalCode": [{"name": "g", "text": "int f() { return missing; }"}]})",
         {},
         {},
         "game.json: /globalCode/0/text: line 1: Undeclared identifier missing"},
        {"script using a later item",
         R"({"globalCode": [{"name": "a", "text": "int f() { return limit; }"},
                                                         {"name": "b", "text": "int limit = 3;"}]})",
         {},
         {},
         "game.json: /globalCode/0/text: line 1: Undeclared identifier limit"},
        {"script text and file both",
         R"({"globalCode": [{"name": "g", "text": "", "file": "a.c"}]})",
         {},
         {},
         "game.json: /globalCode/0: expected a property \"text\" or a property \"file\""},
        {"unknown action kind",
         eventSetWith(R"({"on": {"event": "create"}, "action": "fly"})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/action: an action kind name or number"},
        {"unknown event",
         eventSetWith(R"({"on": {"event": "explode"}, "action": "moveTo"})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/on/event: an event name or number"},
        {"field of another kind",
         eventSetWith(R"({"on": {"event": "create"}, "action": "moveTo", "timer": "t"})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/timer: a field of this action kind"},
        {"field of another event",
         eventSetWith(R"({"on": {"event": "create", "key": 32}, "action": "moveTo"})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/on/key: a field of this event"},
        {"number out of range",
         eventSetWith(R"({"on": {"event": "create"}, "action": "changeAnimation", "state": 70000})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/state: a whole number from 0 to 65535"},
        {"name too long for its field",
         eventSetWith(
             R"({"on": {"event": "create"}, "action": "changeParent", "parent": "a-name-of-more-than-thirty-one-bytes"})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/parent: a text of at most 31 bytes"},
        {"too many frames",
         eventSetWith(R"({"on": {"event": "create"}, "action": "moveTo", "waitFrames": [1,2,3,4,5,6,7,8,9,10,11]})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/waitFrames: a list of at most 10 frame numbers"},
        {"timer nobody declares",
         eventSetWith(R"({"on": {"event": "timer", "timer": "tock"}, "action": "moveTo"})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/on/timer: the name of a timer in /timers"},
        {"timer action naming an undeclared timer",
         eventSetWith(R"({"on": {"event": "create"}, "action": "destroyTimer", "timer": "tock"})"),
         {},
         {},
         "game.json: /eventSets/0/actions/0/timer: the name of a timer in /timers"},
        {"duplicate event set",
         R"({"eventSets": [{"name": "s"}, {"name": "s"}]})",
         {},
         {},
         "game.json: /eventSets/1/name: a name not used before, but \"s\" is a duplicate"},
    };
}

// Every case must fail with empty bytes and exactly its expected text, so any change to a message
// wording or a pointer shows up here.
TEST(BadProjects, EachFailsWithItsMessage) {
    for (const BadProject &bad : badProjects()) {
        SCOPED_TRACE(bad.name);
        // A new Scratch per case holds only that case's game.json, text files and images.
        Scratch scratch("bad");
        writeText(scratch / "game.json", bad.gameJson);
        for (const auto &[file, text] : bad.textFiles) writeText(scratch / file, text);
        // Images are written as real PNG data from encodePng, so cases such as "image too large"
        // reach the size and sheet checks rather than failing to decode.
        for (const auto &[file, image] : bad.images) writeBytes(scratch / file, encodePng(image));
        ProjectError error;
        std::vector<uint8_t> bytes = packFolder(scratch.path(), error);
        EXPECT_TRUE(bytes.empty());
        EXPECT_EQ(error.text(), bad.expected);
    }
}

TEST(BadProjects, MissingGameJsonIsNamed) {
    Scratch scratch("no-game-json");
    ProjectError error;
    EXPECT_TRUE(packFolder(scratch.path(), error).empty());
    // With no game.json the error has no pointer: file is "game.json" and the message names the
    // folder that was searched.
    EXPECT_EQ(error.file, "game.json");
    EXPECT_EQ(error.message, "a readable file in " + scratch.path().string());
}

// Calls to functions nothing declares are the game's own (not bound while packing): they pack.
TEST(BadProjects, UndeclaredCallsAreLeftToTheGame) {
    Scratch scratch("game-calls");
    writeText(scratch / "game.json",
              R"({"variables": [{"name": "score"}],
                  "globalCode": [{"name": "g", "text": "int f() { PlaySound2(\"a.wav\", 1.0, 1, 0.0); return score + DestroyActor(\"x\"); }"}]})");
    ProjectError error;
    EXPECT_FALSE(packFolder(scratch.path(), error).empty()) << error.text();
}

}  // namespace
}  // namespace tessary::test

namespace tessary::test {
namespace {

// Sets the global stored-string state to the newest game layout before writing, so the record's
// strings are stored in that layout. The bytes are returned as a std::string so writeText can put
// them in a file.
std::string scriptRecordBytes(const std::string &name, const std::string &source) {
    storedStringState() = gameStoredStringState(game_format::kNewest);
    MemoryWriteStream out;
    writeScriptRecord(out.rw(), {name, source, {}}, game_format::kNewest);
    return std::string(out.bytes().begin(), out.bytes().end());
}

// The game API, the game's actor variables and its actors are bound while packing, as in the player.
TEST(ScriptPacking, ScriptsCompileWithTheGameApiBound) {
    Scratch scratch("script-records");
    writeText(scratch / "game.json",
              R"({"actorVariables": [{"name": "score", "type": "real"}],
                  "globalCode": [{"name": "g", "text": "double best() { Actor *a = getclone(\"Ship.0\"); return a->score + sizeof(Actor); }"}],
                  "scripts": [{"name": "move", "file": "scripts/move.c"}]})");
    // The script file uses best() from the global code, getLastKey from the game API and the actor
    // variable score.
    writeText(scratch / "scripts/move.c", "x = best() + getLastKey();\nscore = 2;\n");
    ProjectError error;
    EXPECT_FALSE(packFolder(scratch.path(), error).empty()) << error.text();
}

// Script records are compiled while packing. An error and a warning both fail the pack, and the
// message names the record's pointer and the script's name, then gives the compiler's text.
TEST(ScriptPacking, AScriptThatWouldNeverRunFailsThePack) {
    struct Case {
        const char *source;
        const char *message;
    } cases[] = {
        {"x = nothing;",
         "game.json: /records/scripts/0: script exbad does not compile: "
         "Error: line 1: Undeclared identifier nothing"},
        {"if (collide) x = 1;",
         "game.json: /records/scripts/0: script exbad does not compile: "
         "Warning: line 1: Possible non relational operation"},
    };
    for (const Case &c : cases) {
        Scratch scratch("script-bad");
        // The record reaches the pack only as stored bytes under /records, so the failure is
        // reported at its entry there rather than at a source file.
        writeText(scratch / "game.json", R"({"records": {"scripts": [{"name": "exbad", "file": "records/bad.bin"}]}})");
        writeText(scratch / "records/bad.bin", scriptRecordBytes("exbad", c.source));
        ProjectError error;
        EXPECT_TRUE(packFolder(scratch.path(), error).empty());
        EXPECT_EQ(error.text(), c.message);
    }
}

}  // namespace
}  // namespace tessary::test
