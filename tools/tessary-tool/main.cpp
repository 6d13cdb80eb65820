// tessary-tool: the authoring side of the player. main only dispatches to the subcommands.

#include <SDL/SDL.h>

#include "commands.h"

int main(int argc, char **argv) {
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
