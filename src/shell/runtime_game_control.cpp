/*
 * Answers a game's requests for saved variables, another game, exit and opening an address. Each
 * request does nothing outside game mode, and loadGame and exitGame then return 0. In game mode,
 * loadGame and exitGame only push an SDL event that the event loop handles later and return 1.
 */
#include "shell/runtime_game_control.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "shell/game_runtime.h"
#include "shell/saved_variables.h"

extern char **environ;

namespace tessary {

void RuntimeGameControl::saveVars(const RtString &file, const RtString &group) {
    if (runtime_.gameMode()) tessary::saveVars(runtime_, runtime_.programDirectory, file, group);
}

void RuntimeGameControl::loadVars(const RtString &file, const RtString &group) {
    if (runtime_.gameMode()) tessary::loadVars(runtime_, runtime_.programDirectory, file, group);
}

int RuntimeGameControl::loadGame(const char *gamePath) {
    if (!runtime_.gameMode() || !gamePath) return 0;
    // The name is stored before the push because the event itself carries no name.
    runtime_.pendingGameName = RtString(gamePath);
    SDL_Event event{};
    event.type = GameRuntime::kLoadGameEventType;
    SDL_PushEvent(&event);
    return 1;
}

int RuntimeGameControl::exitGame() {
    if (!runtime_.gameMode()) return 0;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    return 1;
}

void RuntimeGameControl::openUrl(const char *url) {
    if (runtime_.gameMode() && url) startUrlOpener(url);
}

bool startUrlOpener(const char *url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's standard input, output and error all go to /dev/null.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A writable array, because the argument vector takes non-const char pointers.
    char program[] = "xdg-open";
    char *argv[] = {program, const_cast<char *>(url), nullptr};
    pid_t child = 0;
    // Searches PATH for the program and returns an error number, where nonzero means the child did
    // not start.
    int failed = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    // The game goes on at once; a thread of its own collects the opener when it ends.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace tessary
