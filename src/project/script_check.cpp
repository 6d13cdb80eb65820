/*
 * Checks the game's scripts while packing by compiling them with the same ScriptBindings and
 * ScriptEngine setup the player uses. checkGlobalCode first prepares one engine with the game API,
 * actor variables, actor names and game variables. It then compiles each global code item in
 * order, retrying an item whose only errors are calls to undeclared functions after declaring
 * those functions loosely. The same bindings then compile every script record through a
 * ScriptRunner backed by PackScriptAccess, which answers game queries with empty values and
 * supplies only actor names. The engine's messages are read back from the bindings' error text and
 * become a ProjectError, warnings or notes.
 */
#include "project/script_check.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "authoring/stored_string_writer.h"
#include "data/guarded_read_stream.h"
#include "script/api/game_api_functions.h"
#include "script/api/script_action.h"
#include "script/api/script_bindings.h"
#include "script/api/script_game_access.h"
#include "script/api/script_runner.h"
#include "script/script_engine.h"

namespace tessary {

namespace {

// Names the player never declares as game variables: they are actor members.
bool isActorMemberName(const std::string &name) {
    // Exact, case-sensitive matches; prepareEngine skips a game variable with one of these names
    // instead of declaring it.
    static const char *const kNames[] = {
        "x",         "y",         "xprevious", "yprevious", "width",     "height",  "r",      "g",
        "b",         "transp",    "pathpos",   "animpos",   "animindex", "nframes", "angle",  "diretional_velocity",
        "xvelocity", "yvelocity", "xscreen",   "yscreen",   "text",      "frame",   "xmouse", "ymouse",
        "musicvol"};
    for (const char *known : kNames)
        if (name == known) return true;
    return false;
}

// One line of engine output; line stays 0 when the line carries no number.
struct Diagnostic {
    bool isError = false;
    int line = 0;
    std::string message;
};

// "Error: line N: text" and "Warning: line N: text", one per line of the sink's text.
std::vector<Diagnostic> parseDiagnostics(const std::string &text) {
    std::vector<Diagnostic> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        Diagnostic d;
        std::string rest = line;
        if (line.rfind("Error: line ", 0) == 0) {
            d.isError = true;
            // 12 and 14 are the lengths of "Error: line " and "Warning: line ".
            rest = line.substr(12);
        } else if (line.rfind("Warning: line ", 0) == 0) {
            rest = line.substr(14);
        } else {
            d.isError = true;
            d.message = line;
            out.push_back(d);
            continue;
        }
        // atoi reads the leading digits and stops at the colon; with no ": " after them, the whole
        // rest becomes the message.
        d.line = std::atoi(rest.c_str());
        size_t colon = rest.find(": ");
        d.message = colon == std::string::npos ? rest : rest.substr(colon + 2);
        out.push_back(d);
    }
    return out;
}

// A name the text calls, as in "NAME (".
bool isCalled(const std::string &text, const std::string &name) {
    // Every occurrence is tried. A match needs the name to start a word and be followed, after any
    // spaces or tabs, by '('. Example: in "myfoo(1); foo (2)" the first "foo" follows 'y' and is
    // skipped, and the second matches.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        bool startsWord = at == 0 || !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_');
        size_t after = at + name.size();
        while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
        if (startsWord && after < text.size() && text[after] == '(') return true;
    }
    return false;
}

// The functions a unit calls that nothing declares. The game's own functions are not bound while
// packing, so such a call is taken to be one of them, declared loosely, and checked when the game runs.
std::vector<std::string> undeclaredCalls(const std::vector<Diagnostic> &diagnostics, const std::string &text) {
    static const std::string kUndeclared = "Undeclared identifier ";
    std::vector<std::string> names;
    for (const Diagnostic &d : diagnostics) {
        // Warnings are ignored. Any other error that is not an undeclared identifier, or an
        // undeclared name the text never calls, empties the whole result, which stops
        // checkGlobalCode's retries.
        if (!d.isError) continue;
        if (d.message.rfind(kUndeclared, 0) != 0) return {};
        std::string name = d.message.substr(kUndeclared.size());
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        if (!isCalled(text, name)) return {};
        names.push_back(name);
    }
    return names;
}

// An engine set up as the player sets it up for this game: the game API, the game's actor
// variables and actor names, its game variables.
bool prepareEngine(const GameBuild &build, ScriptBindings &bindings, ProjectError &error) {
    ScriptApiFunctions functions;
    auto context = std::make_shared<GameApiContext>();
    // One shared GameApiContext is handed to all three function groups.
    addGameFunctions(functions.gameFunctions, context);
    addActorFunctions(functions.actorFunctions, context);
    addDrawingFunctions(functions.drawingFunctions, context);
    // Only a failed setUp ends preparation; the results of loading actor variables and binding
    // actor names are ignored.
    if (!bindings.setUp(std::move(functions)))
        return error.set("game.json", "", "script memory for the game's script engine");
    std::vector<DeclaredActorMember> members;
    for (const ActorVariableDeclaration &d : build.game.actorVariables) members.push_back({d.name.str(), int(d.type)});
    (void)bindings.loadActorVariables(members);
    for (const GameFileRecord &actor : build.game.actors) {
        std::string name = actor.name.str();
        // An actor record named "ship.3" is bound as "ship"; hasSymbol keeps a name from being
        // bound twice and skips names the engine already has.
        name = name.substr(0, name.find('.'));
        if (!bindings.engine().hasSymbol(name)) (void)bindings.bindActorName(name, bindings.emptyRecord());
    }
    for (const GameVariableRecord &variable : build.game.variables) {
        if (isActorMemberName(variable.name.str()) || bindings.isReservedName(variable.name.str())) continue;
        // Cleared before each declaration, so a failure message carries only this variable's
        // errors.
        bindings.errorText().clear();
        if (!bindings.declareGameVariable(variable.name.str(), variable.type, variable.arraySize))
            return error.set("game.json", "/variables",
                             "a variable the script engine can declare, but \"" + variable.name.str() +
                                 "\" gives: " + bindings.errorText());
    }
    return true;
}

// Names a pack run gives the scripts it compiles, and the game's actor names they may mention.
class PackScriptAccess final : public ScriptGameAccess {
public:
    // Keeps each actor record name cut at its first '.', with repeats kept. Every other query
    // answers no actor, zero or false, and the setters do nothing.
    explicit PackScriptAccess(const GameBuild &build) {
        for (const GameFileRecord &actor : build.game.actors) {
            std::string name = actor.name.str();
            names_.push_back(name.substr(0, name.find('.')));
        }
    }
    ActorSerial actorNamed(const std::string &) override { return kNoActor; }
    bool alive(ActorSerial) override { return false; }
    uint32_t recordAddress(ActorSerial) override { return 0; }
    ActorSerial parentOf(ActorSerial) override { return kNoActor; }
    ActorSerial creatorOf(ActorSerial) override { return kNoActor; }
    void prepareForScript(ActorSerial, int) override {}
    void applyScriptChanges(ActorSerial, int) override {}
    std::vector<std::string> actorNames() override { return names_; }
    uint32_t frameCounter() override { return 0; }
    uint32_t ticks() override { return 0; }
    int realFps() override { return 0; }
    int mouseX() override { return 0; }
    int mouseY() override { return 0; }
    bool soundOn() override { return false; }
    int musicVolume() override { return 0; }
    void setMusicVolume(int) override {}

private:
    std::vector<std::string> names_;
};

// The first message of a script that does not compile, at its file and line (or its place in
// game.json).
bool scriptMessage(const ScriptOrigin &origin, const std::string &name, const std::string &sinkText,
                   ProjectError &error) {
    // Diagnostics come out empty only when the sink text is empty; then the message says only that
    // a compiling script was expected.
    std::vector<Diagnostic> diagnostics = parseDiagnostics(sinkText);
    if (diagnostics.empty())
        return error.set(origin.file.empty() ? "game.json" : origin.file, origin.where,
                         "script " + name + " that compiles");
    const Diagnostic &d = diagnostics.front();
    // A warning is enough for the player never to run the script.
    std::string message = d.isError ? d.message : "warning: " + d.message + " (the script would never run)";
    // For a script file, the place is "line N". For source kept in game.json, the place is its
    // JSON path and the line number goes in front of the message.
    if (!origin.file.empty())
        return error.set(origin.file, d.line > 0 ? "line " + std::to_string(d.line) : "", message);
    return error.set("game.json", origin.where, (d.line > 0 ? "line " + std::to_string(d.line) + ": " : "") + message);
}

// Every script record compiled as the player compiles it; any message fails the pack, as the
// player would never run that script, unless `keepFailing` turns it into a note.
bool checkScriptRecords(const GameBuild &build, ScriptBindings &bindings, bool keepFailing,
                        std::vector<std::string> &notes, ProjectError &error) {
    PackScriptAccess access(build);
    ScriptRunner runner(bindings, access);
    // The stored-string state is process-wide; it is set to the build's container names for
    // reading the records and restored after the loop, also when the loop stops early.
    StoredStringState saved = storedStringState();
    storedStringState() = build.containerNames();
    bool ok = true;
    // Without keepFailing, the first failure ends the loop. With it, only an unreadable record
    // makes ok false.
    for (size_t i = 0; i < build.game.scripts.size() && ok; ++i) {
        const GameFileRecord &record = build.game.scripts[i];
        // scriptOrigins runs parallel to scripts; a script past its end is placed at
        // /records/scripts/i.
        ScriptOrigin origin = i < build.scriptOrigins.size()
                                  ? build.scriptOrigins[i]
                                  : ScriptOrigin{"", "/records/scripts/" + std::to_string(i)};
        // Records kept under /records/ are reported with the whole engine text rather than its
        // first diagnostic.
        bool raw = origin.file.empty() && origin.where.rfind("/records/", 0) == 0;
        RWopsPtr rw(SDL_RWFromConstMem(record.bytes.data(), int(record.bytes.size())));
        ScriptAction action;
        {
            GuardedReadStream in(rw.get());
            if (!readScriptAction(in, build.game.formatVersion, action)) {
                // The loop stops before destroy, since no action was read to compile.
                ok = error.set("game.json", origin.where, "a script record the player can read: " + in.reason());
                break;
            }
        }
        if (!runner.compile(action, false, true)) {
            std::string text = bindings.errorText();
            while (!text.empty() && text.back() == '\n') text.pop_back();
            ProjectError failure;
            (void)(raw ? failure.set("game.json", origin.where,
                                     "script " + record.name.str() + " does not compile: " + text)
                       : scriptMessage(origin, record.name.str(), text, failure));
            if (keepFailing)
                notes.push_back("kept: " + failure.text());
            else
                ok = error.set(failure.file, failure.where, failure.message);
        }
        // Each action that was read is destroyed after its check, whether or not it compiled.
        runner.destroy(action, false);
    }
    storedStringState() = saved;
    return ok;
}

}  // namespace

bool checkGlobalCode(const GameBuild &build, std::vector<std::string> &warnings, ProjectError &error,
                     bool keepFailingScripts) {
    const auto &items = build.game.globalCode;
    // With no global code and no script records, no engine is set up at all.
    if (items.empty() && build.game.scripts.empty()) return true;
    ScriptBindings bindings;
    if (!prepareEngine(build, bindings, error)) return false;
    ScriptEngine &engine = bindings.engine();
    engine.setRunFlag(false);
    std::string &sinkText = bindings.errorText();
    // A view on the bindings' error text, where the engine writes its messages; it is cleared
    // before every compile, so each parse sees only that compile's output.
    struct {
        std::string &t;
        void clear() { t.clear(); }
        const std::string &text() const { return t; }
    } sink{sinkText};
    std::vector<std::string> gameCalls;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string itemText = items[i].text.str();
        sink.clear();
        bool compiled = engine.compile(itemText);
        // Example: an item calling spawn(), which nothing declares, fails with "Undeclared
        // identifier spawn". spawn is then declared as "long spawn(...);", recorded as a game
        // call, and the item is compiled again. Each round can uncover more names, for at most 256
        // rounds. A declaration that fails ends that round's declarations before the recompile.
        for (int round = 0; !compiled && round < 256; ++round) {
            std::vector<std::string> calls = undeclaredCalls(parseDiagnostics(sink.text()), itemText);
            if (calls.empty()) break;
            for (const std::string &name : calls) {
                sink.clear();
                if (!engine.compile("long " + name + "(...);")) break;
                gameCalls.push_back(name);
            }
            sink.clear();
            compiled = engine.compile(itemText);
        }
        // Only items read from a file have a name here; items written inline in game.json have
        // none.
        const std::string &file = build.globalCodeFiles.size() > i ? build.globalCodeFiles[i] : std::string();
        // Text kept in game.json is named by its JSON path, a script file by its name and line.
        std::string textPath = "/globalCode/" + std::to_string(i) + "/text";
        // Diagnostics of the last compile only: warnings before the first error are kept in
        // warnings, and the first error ends the whole check.
        for (const Diagnostic &d : parseDiagnostics(sink.text())) {
            std::string line = d.line > 0 ? "line " + std::to_string(d.line) : "";
            std::string atLine = d.line > 0 ? "line " + std::to_string(d.line) + ": " : "";
            if (d.isError)
                return file.empty() ? error.set("game.json", textPath, atLine + d.message)
                                    : error.set(file, line, d.message);
            std::string where = file.empty() ? "game.json: " + textPath + ": " + atLine : file;
            if (!file.empty()) {
                if (d.line > 0) where += ':' + std::to_string(d.line);
                where += ": ";
            }
            warnings.push_back(where + "warning: " + d.message);
        }
        // Reached when the last compile failed but printed no error line, for instance only
        // warnings.
        if (!compiled)
            return error.set(file.empty() ? "game.json" : file, file.empty() ? textPath : "",
                             "global code that compiles");
    }
    if (!gameCalls.empty()) {
        std::string list;
        for (const std::string &name : gameCalls) list += (list.empty() ? "" : ", ") + name;
        warnings.push_back("note: taken as calls into the game, checked when the game runs: " + list);
    }
    // Records compile on the same bindings, so they see the game variables, actor names and
    // loosely declared game calls set up above.
    return checkScriptRecords(build, bindings, keepFailingScripts, warnings, error);
}

}  // namespace tessary
