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
        for (const PathKey &key : path->keys())
            for (int32_t index = int32_t(key.frame) - 1; index <= int32_t(key.frame) + 1; ++index)
                (void)(path->xAt(index) + path->yAt(index));
        int32_t end = std::max<int32_t>(path->frameCount(), path->keys().back().frame);
        for (int32_t index : {-1000, end, end + 1, INT32_MAX}) (void)(path->xAt(index) + path->yAt(index));
    }
    (void)table.pathByName(RtString(PathTable::kRandomPathName), nullptr);
    resetReaderState();
    return 0;
}
