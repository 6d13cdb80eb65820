#include "actors/game_file_path_source.h"

#include "actors/path_record_reader.h"
#include "data/embedded_file.h"
#include "data/game_clock.h"

namespace tessary {

std::unique_ptr<MotionPath> GameFilePathSource::readIndexedPath(const RtString &name) {
    std::optional<uint32_t> position = indexes_.path(name);
    // Position 0 marks an entry without a record.
    if (!stream_ || !position || *position == 0) return nullptr;
    // In a container the kept stream is the one the audio thread reads embedded music from.
    auto lock = lockContainerStream();
    return readPathAt(stream_, *position);
}

uint32_t GameFilePathSource::milliseconds() const { return gameClock().now(); }

}  // namespace tessary
