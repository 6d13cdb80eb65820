#pragma once
// Paths read on demand from the loaded game file: names from its path index, records from the
// stream the runtime keeps while a container game runs, time from the game clock.

#include <SDL/SDL.h>

#include "actors/path_table.h"
#include "data/game_file_index.h"

namespace tessary {

class GameFilePathSource : public PathRecordSource {
public:
    // Both are borrowed; a null stream reads nothing (a game whose file is closed has read its
    // paths already).
    GameFilePathSource(const GameFileIndexes &indexes, SDL_RWops *stream) : indexes_(indexes), stream_(stream) {}

    std::vector<RtString> indexedPathNames() const override { return indexes_.pathNames(); }
    std::unique_ptr<MotionPath> readIndexedPath(const RtString &name) override;
    uint32_t milliseconds() const override;

private:
    const GameFileIndexes &indexes_;
    SDL_RWops *stream_;
};

}  // namespace tessary
