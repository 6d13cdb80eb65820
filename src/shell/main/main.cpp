/*
 * Program entry point: returns playerMain's status as the exit code.
 */
#include "shell/player_main.h"

int main(int argc, char **argv) { return tessary::playerMain(argc, argv); }
