/*
 * Round-trips script records through ScriptGameSystem: readBack writes a record with
 * writeScriptRecord at a chosen format version and feeds the bytes to readScriptRecord, after
 * which tests compile the stored scripts and run them by name. The cases cover the lookup key per
 * version, condition results, unknown names, truncated input, global code that lets a script
 * compile on a second pass, and game variables whose bytes scripts write directly.
 */
#include <gtest/gtest.h>

#include "authoring/script_record_writer.h"
#include "authoring/stored_string_writer.h"
#include "data/stream.h"
#include "script/api/script_game_system.h"

namespace tessary {
namespace {

// Reads `content` back through the system as written at `version`.
bool readBack(ScriptGameSystem &system, const ScriptRecordContent &content, uint32_t version) {
    // The stored-string layout is global and depends on the version, so it is set before writing
    // and is still set while reading, keeping both sides on the same layout.
    storedStringState() = gameStoredStringState(version);
    MemoryWriteStream out;
    writeScriptRecord(out.rw(), content, version);
    std::vector<uint8_t> bytes = out.take();
    // The RWops reads the vector's buffer in place, so bytes must stay alive until SDL_RWclose
    // below.
    SDL_RWops *rw = SDL_RWFromMem(bytes.data(), int(bytes.size()));
    bool ok;
    {
        // Scoped so the guarded stream is gone before its RWops is closed.
        GuardedReadStream in(rw);
        ok = system.readScriptRecord(in, version);
    }
    SDL_RWclose(rw);
    return ok;
}

TEST(ScriptGameSystemTest, RecordsAtEveryVersionRunByName) {
    ScriptGameSystem system(openStdioScriptFile);
    ASSERT_TRUE(system.ready());
    struct Case {
        uint32_t version;
        ScriptRecordContent content;
        const char *lookup;
        std::string source;
        std::vector<std::string> referenced;
    } cases[] = {
        {1, {"old", "musicvol = collide.x;\n", {}}, "old", "musicvol = collide.x;\n", {}},
        {5, {"ex12", "conditionalResult = 4;", {}}, "ex12", "conditionalResult = 4;", {}},
        {9, {"cond", "frame >= 0;", {"Player", "collide"}}, "cond", "frame >= 0;", {"Player", "collide"}},
    };
    for (Case &c : cases) {
        ASSERT_TRUE(readBack(system, c.content, c.version)) << c.version;
        // Records below version 2 are stored under the name with "ex" prepended, so version 1's
        // "old" is found as "exold".
        std::string key = c.version < 2 ? "ex" + c.content.functionName : c.content.functionName;
        ScriptAction *action = system.script(key);
        ASSERT_NE(action, nullptr) << c.version;
        EXPECT_EQ(action->source, c.source);
        EXPECT_EQ(action->referencedActors, c.referenced);
    }
    system.compileScripts(true);
    int32_t result = -1;
    // Found under "ex" and the action's own name, as actions name them.
    EXPECT_TRUE(system.runScript(RtString("old"), kNoActor, kNoActor, &result));
    EXPECT_TRUE(system.runScript(RtString("ex12"), kNoActor, kNoActor, &result));
    EXPECT_EQ(result, 4);
    EXPECT_TRUE(system.runScript(RtString("cond"), kNoActor, kNoActor, &result));
    // The condition frame >= 0 holds, so the result is 1.
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(system.runScript(RtString("missing"), kNoActor, kNoActor, &result));
    // An unknown name returns false and still sets result, overwriting the 1 left by the previous
    // run.
    EXPECT_EQ(result, 0);
}

TEST(ScriptGameSystemTest, AConditionThatDidNotCompileIsFalse) {
    ScriptGameSystem system(openStdioScriptFile);
    // undeclared is not a known symbol, so this condition fails to compile, and running it returns
    // false and resets result from 1 to 0.
    ASSERT_TRUE(readBack(system, {"broken", "x > undeclared;", {}}, 10));
    system.compileScripts(false);
    int32_t result = 1;
    EXPECT_FALSE(system.runScript(RtString("broken"), kNoActor, kNoActor, &result));
    EXPECT_EQ(result, 0);
}

TEST(ScriptGameSystemTest, ShortRecordsFail) {
    ScriptGameSystem system(openStdioScriptFile);
    // Three bytes are too few for a whole record, so the read fails and the guarded stream records
    // the failure.
    uint8_t bytes[] = {3, 0, 'a'};
    SDL_RWops *rw = SDL_RWFromMem(bytes, sizeof bytes);
    {
        GuardedReadStream in(rw);
        EXPECT_FALSE(system.readScriptRecord(in, 1));
        EXPECT_TRUE(in.failed());
    }
    SDL_RWclose(rw);
}

TEST(ScriptGameSystemTest, EmbeddedGlobalCodeCompiledForTheFailedScripts) {
    ScriptGameSystem system(openStdioScriptFile);
    GlobalCodeItem item;
    item.name = RtString("vars");
    item.text = RtString("int level = 6;");
    // Global code declaring level is loaded before the record that uses it is read.
    system.loadGlobalCode({item}, true);
    ASSERT_TRUE(readBack(system, {"uses", "conditionalResult = level;", {}}, 10));
    system.compileScripts(false);
    // The first pass leaves uses uncompiled; the pass with true compiles it against level, so it
    // returns 6.
    EXPECT_FALSE(system.script("uses")->compiled);
    system.compileScripts(true);
    int32_t result = 0;
    EXPECT_TRUE(system.runScript(RtString("uses"), kNoActor, kNoActor, &result));
    EXPECT_EQ(result, 6);
    // Clearing global code also removes its symbols from the engine.
    system.clearGlobalCode();
    EXPECT_FALSE(system.bindings().engine().hasSymbol("level"));
}

}  // namespace
}  // namespace tessary

namespace tessary {
namespace {

TEST(ScriptGameSystemTest, GameVariableStorageIsWhatScriptsSee) {
    ScriptGameSystem system(openStdioScriptFile);
    GameVariableRecord lives;
    lives.name = RtString("lives");
    lives.type = 0;
    system.declareGameVariable(lives);
    GameVariableRecord refused;
    refused.name = RtString("cloneindex");
    // cloneindex is refused as a game variable name, so it gets no storage.
    system.declareGameVariable(refused);
    EXPECT_TRUE(system.gameVariableStorage(RtString("cloneindex")).empty());
    std::span<uint8_t> bytes = system.gameVariableStorage(RtString("lives"));
    ASSERT_EQ(bytes.size(), 4u);
    system.bindings().engine().setRunFlag(true);
    // With the run flag set, compiling the statement also runs it, and the write lands in the same
    // bytes: 258 is 0x0102, stored low byte first as 2, 1.
    system.bindings().engine().compile("lives = 258;");
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 1);
    // Resetting zeroes the storage in place, so the span taken earlier still sees it.
    system.resetGameVariables();
    EXPECT_EQ(bytes[1], 0);
    system.removeGameVariable(RtString("lives"));
    EXPECT_TRUE(system.gameVariableStorage(RtString("lives")).empty());
    EXPECT_FALSE(system.bindings().engine().hasSymbol("lives"));
}

}  // namespace
}  // namespace tessary
