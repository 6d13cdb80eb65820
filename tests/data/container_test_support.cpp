/*
 * Answers the loader's game load: counts the call, keeps the base offset, reads and publishes a
 * 4-byte format version, reads a 4-byte marker, and fails only when told to.
 */
#include "container_test_support.h"

#include "data/game_file_sections.h"

namespace tessary::testing_support {

LoadResult FakeGameHost::loadGameData(SDL_RWops *stream, uint32_t baseOffset) {
    ++gameLoads;
    gameBase = baseOffset;
    gameVersion = readU32(stream);
    publishGameFormatVersion(gameVersion);
    char text[4] = {};
    SDL_RWread(stream, text, 1, 4);
    marker.assign(text, 4);
    return failGameLoad ? LoadResult::failure("The test refuses the game") : LoadResult::success();
}

}  // namespace tessary::testing_support
