#pragma once
// The loaded game's motion paths by name. Paths of an indexed game file are read on first use
// through a PathRecordSource; "random path" reads them all and picks one.

#include <cstdint>
#include <memory>
#include <vector>

#include "actors/motion_path.h"
#include "data/guarded_read_stream.h"
#include "data/keyed_table.h"
#include "data/rt_string.h"
#include "game/random.h"

namespace tessary {

// Where paths not read yet come from: the game file's path index and the kept stream.
class PathRecordSource {
public:
    virtual ~PathRecordSource() = default;
    // Every name of the path index, in the index's own order.
    virtual std::vector<RtString> indexedPathNames() const = 0;
    // The record of an indexed name; null when the index has no such name or it cannot be read.
    virtual std::unique_ptr<MotionPath> readIndexedPath(const RtString &name) = 0;
    // The milliseconds a "random path" pick is seeded with.
    virtual uint32_t milliseconds() const = 0;
};

class PathTable {
public:
    // The name that asks for any one of the game's paths.
    static constexpr const char *kRandomPathName = "random path";

    // Registers a path under its name, replacing a path of that name. A path without keys is no
    // path: it is dropped, and a path of that name that was there goes too. Actors that hold a
    // replaced path keep it alive.
    void add(std::unique_ptr<MotionPath> path);
    // A loaded path; no reading.
    std::shared_ptr<const MotionPath> find(const RtString &name) const;
    size_t size() const { return paths_.size(); }
    void clear() { paths_.clear(); }

    // The path of that name, read from `source` when it is not loaded yet (no source: loaded paths
    // only). "random path" reads every indexed path and picks one, reseeding the generator each time.
    std::shared_ptr<const MotionPath> pathByName(const RtString &name, PathRecordSource *source);
    // Reads every indexed path that is not loaded yet; false when one of them could not be read
    // (the others are still read).
    [[nodiscard]] bool loadAll(PathRecordSource &source);

    // The names in the table's iteration order, which a random pick counts in.
    std::vector<RtString> names() const { return paths_.keys(); }

private:
    std::shared_ptr<const MotionPath> randomPath(PathRecordSource *source);

    KeyedTable<RtString, std::shared_ptr<const MotionPath>> paths_;
    ShuffledRandom random_;
};

// Reads one whole path record at the stream's position and registers it under its name, as the
// sequential layout stores them. False (with `in` failed) when the record cannot be read.
[[nodiscard]] bool readPathInto(PathTable &table, GuardedReadStream &in);

}  // namespace tessary
