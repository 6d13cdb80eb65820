// tessary-tool unpack GAME -o PROJECT: a game back into a project folder.

#include <iostream>
#include <memory>
#include <string>

#include "commands.h"
#include "project/game_contents.h"
#include "project/project_unpack.h"

namespace tessary::tool {

namespace {

struct UnpackArguments {
    std::string game;
    std::string output;
    bool quiet = false;
};

int runUnpack(const UnpackArguments &args) {
    GameContents contents;
    ProjectError error;
    ProjectFiles files;
    // The short-circuit runs unpackGame only after a successful read, and either stage reports
    // through the same error.
    if (!readGameContents(args.game, contents, error) || !unpackGame(contents, files, error)) {
        std::cerr << "tessary-tool: " << error.text() << "\n";
        return 1;
    }
    std::string reason;
    // Nothing is written until the whole project exists in memory, so a game that fails to read or
    // unpack leaves no folder behind.
    if (!writeProjectFolder(args.output, files, reason)) {
        std::cerr << "tessary-tool: " << reason << "\n";
        return 1;
    }
    if (!args.quiet) std::cerr << "wrote " << args.output << "\n";
    return 0;
}

}  // namespace

void addUnpackCommand(CLI::App &app, int &status) {
    CLI::App *unpack = app.add_subcommand("unpack", "Write a game out as a project folder");
    // Held in a shared pointer because the options and the callback fill and read it after this
    // function has returned.
    auto args = std::make_shared<UnpackArguments>();
    unpack->add_option("GAME", args->game, "An executable with a game appended, or a .dat file")->required();
    unpack->add_option("-o,--output", args->output, "The project folder to create (absent or empty)")->required();
    unpack->add_flag("-q,--quiet", args->quiet, "Print nothing but errors");
    unpack->callback([args, &status] { status = runUnpack(*args); });
}

}  // namespace tessary::tool
