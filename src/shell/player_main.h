#pragma once

namespace tessary {

// The player's entry: start-up, the event loop and shutdown. Returns the process exit status.
int playerMain(int argc, char **argv);

}  // namespace tessary
