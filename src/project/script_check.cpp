#include "project/script_check.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "script/script_engine.h"

namespace tessary {

namespace {

// Names the player never declares as game variables: they are actor members.
bool isActorMemberName(const std::string &name) {
    static const char *const kNames[] = {"x", "y", "xprevious", "yprevious", "width", "height", "r", "g", "b",
                                         "transp", "pathpos", "animpos", "animindex", "nframes", "angle",
                                         "diretional_velocity", "xvelocity", "yvelocity", "xscreen", "yscreen",
                                         "text", "frame", "xmouse", "ymouse", "musicvol"};
    for (const char *known : kNames)
        if (name == known) return true;
    return false;
}

std::string declaration(const GameVariableRecord &variable) {
    std::string name = variable.name.str();
    std::string size = variable.arraySize > 0 ? "[" + std::to_string(variable.arraySize) + "]" : "";
    switch (variable.type) {
    case 1: return "double " + name + size + ";";
    case 2: return "char " + name + size + "[MAX_SCRIPTTEXT];";
    default: return "long " + name + size + ";";
    }
}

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
            rest = line.substr(12);
        } else if (line.rfind("Warning: line ", 0) == 0) {
            rest = line.substr(14);
        } else {
            d.isError = true;
            d.message = line;
            out.push_back(d);
            continue;
        }
        d.line = std::atoi(rest.c_str());
        size_t colon = rest.find(": ");
        d.message = colon == std::string::npos ? rest : rest.substr(colon + 2);
        out.push_back(d);
    }
    return out;
}

// A name the text calls, as in "NAME (".
bool isCalled(const std::string &text, const std::string &name) {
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
        if (!d.isError) continue;
        if (d.message.rfind(kUndeclared, 0) != 0) return {};
        std::string name = d.message.substr(kUndeclared.size());
        while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
        if (!isCalled(text, name)) return {};
        names.push_back(name);
    }
    return names;
}

}  // namespace

bool checkGlobalCode(const GameBuild &build, std::vector<std::string> &warnings, ProjectError &error) {
    const auto &items = build.game.globalCode;
    if (items.empty()) return true;
    StringErrorSink sink;
    ScriptEngine engine(&sink);
    engine.setRunFlag(false);
    if (!engine.hasSymbol("MAX_SCRIPTTEXT")) (void)engine.defineMacro("MAX_SCRIPTTEXT=256");
    for (const GameVariableRecord &variable : build.game.variables) {
        if (isActorMemberName(variable.name.str())) continue;
        sink.clear();
        if (!engine.compile(declaration(variable)))
            return error.set("game.json", "/variables", "a variable the script engine can declare, but \"" +
                                                            variable.name.str() + "\" gives: " + sink.text());
    }
    std::vector<std::string> gameCalls;
    for (size_t i = 0; i < items.size(); ++i) {
        std::string itemText = items[i].text.str();
        sink.clear();
        bool compiled = engine.compile(itemText);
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
        const std::string &file = build.globalCodeFiles.size() > i ? build.globalCodeFiles[i] : std::string();
        // Text kept in game.json is named by its JSON path, a script file by its name and line.
        std::string textPath = "/globalCode/" + std::to_string(i) + "/text";
        for (const Diagnostic &d : parseDiagnostics(sink.text())) {
            std::string line = d.line > 0 ? "line " + std::to_string(d.line) : "";
            std::string atLine = d.line > 0 ? "line " + std::to_string(d.line) + ": " : "";
            if (d.isError)
                return file.empty() ? error.set("game.json", textPath, atLine + d.message) : error.set(file, line, d.message);
            warnings.push_back((file.empty() ? "game.json: " + textPath + ": " + atLine
                                             : file + (d.line > 0 ? ":" + std::to_string(d.line) : "") + ": ") +
                               "warning: " + d.message);
        }
        if (!compiled)
            return error.set(file.empty() ? "game.json" : file, file.empty() ? textPath : "", "global code that compiles");
    }
    if (!gameCalls.empty()) {
        std::string list;
        for (const std::string &name : gameCalls) list += (list.empty() ? "" : ", ") + name;
        warnings.push_back("note: taken as calls into the game, checked when the game runs: " + list);
    }
    return true;
}

}  // namespace tessary
