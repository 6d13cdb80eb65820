// tessary-tool: the authoring side of the player. main only dispatches to the subcommands.

#include <SDL/SDL.h>

#include <cstdio>
#include <exception>

#include "commands.h"

namespace {

int runTool(int argc, char **argv) {
    CLI::App app("Tessary game authoring tool");
    app.require_subcommand(1);
    int status = 0;
    tessary::tool::addInfoCommand(app, status);
    tessary::tool::addPackCommand(app, status);
    tessary::tool::addUnpackCommand(app, status);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &error) {
        return app.exit(error);
    }
    return status;
}

}  // namespace

int main(int argc, char **argv) {
    // A fault no command caught (memory, the file system) still ends with one line and a failure.
    try {
        return runTool(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "tessary-tool: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "tessary-tool: an unexpected error\n");
    }
    return 1;
}
