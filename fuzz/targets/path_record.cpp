// Motion path records one after another, as the sequential layout stores them: each is read under
// the name layout of the format version the first byte picks, registered, and walked at every key's
// frame, around it and past the end; a random pick is made among the paths read.
//
// Input: one byte (format version 1 + byte mod 29), then the records.

#include "fuzz_support.h"

#include <algorithm>

#include "actors/path_table.h"
#include "data/game_file_sections.h"
#include "data/guarded_read_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tessary;
    using namespace tessary::fuzz;
    resetReaderState();
    if (size < 1) return 0;
    publishGameFormatVersion(1u + data[0] % 29u);
    InputStream input(data + 1, size - 1);
    if (!input.ok()) return 0;
    GuardedReadStream in(input.get());
    PathTable table;
    while (!in.failed() && in.remaining() > 0)
        if (!readPathInto(table, in)) break;
    for (const RtString &name : table.names()) {
        std::shared_ptr<const MotionPath> path = table.find(name);
        // Stored frames and positions may lie at the ends of the 32-bit range: the frames around them
        // are clamped, and positions are not added together.
        auto walkAt = [&](int64_t index) {
            int32_t at = int32_t(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX));
            (void)path->xAt(at);
            (void)path->yAt(at);
        };
        for (const PathKey &key : path->keys())
            for (int64_t index = int64_t(key.frame) - 1; index <= int64_t(key.frame) + 1; ++index) walkAt(index);
        int64_t end = std::max<int64_t>(path->frameCount(), path->keys().back().frame);
        for (int64_t index : {int64_t(-1000), end, end + 1, int64_t(INT32_MAX)}) walkAt(index);
    }
    (void)table.pathByName(RtString(PathTable::kRandomPathName), nullptr);
    resetReaderState();
    return 0;
}
