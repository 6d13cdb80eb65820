#include "project/script_check.h"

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
    for (size_t i = 0; i < items.size(); ++i) {
        sink.clear();
        bool compiled = engine.compile(items[i].text.str());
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
    return true;
}

}  // namespace tessary
