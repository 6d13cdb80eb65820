/*
 * Keeps paths as shared pointers in a keyed table, so an actor holding a path keeps it after the
 * table replaces or drops it. A lookup tries the random name first, then loaded paths, then a read
 * from the source. loadAll fills in every indexed name not loaded yet, and randomPath calls it
 * before counting through the table's iteration order to the drawn position.
 */
#include "actors/path_table.h"

#include <utility>

#include "actors/path_record_reader.h"
#include "data/game_clock.h"

namespace tessary {

void PathTable::add(std::unique_ptr<MotionPath> path) {
    if (!path) return;
    if (path->keys().empty()) {
        paths_.erase(path->name());
        return;
    }
    // The name is copied first because the same call moves `path` into the shared pointer, and
    // argument order would leave no safe point to read path->name().
    RtString name = path->name();
    paths_.insert(name, std::shared_ptr<const MotionPath>(std::move(path)));
}

std::shared_ptr<const MotionPath> PathTable::find(const RtString &name) const {
    const std::shared_ptr<const MotionPath> *found = paths_.find(name);
    return found ? *found : nullptr;
}

std::shared_ptr<const MotionPath> PathTable::pathByName(const RtString &name, PathRecordSource *source) {
    if (name == kRandomPathName) return randomPath(source);
    if (auto loaded = find(name)) return loaded;
    if (!source) return nullptr;
    std::unique_ptr<MotionPath> read = source->readIndexedPath(name);
    // A keyless record is not cached, so the next request for that name reads it again.
    if (!read || read->keys().empty()) return nullptr;
    std::shared_ptr<const MotionPath> path(std::move(read));
    // The path is stored under the name its record carries, not necessarily the name asked for.
    paths_.insert(path->name(), path);
    return path;
}

bool PathTable::loadAll(PathRecordSource &source) {
    bool allRead = true;
    for (const RtString &name : source.indexedPathNames()) {
        // Names already loaded are skipped, so loadAll never replaces a path that is already in
        // the table.
        if (paths_.contains(name)) continue;
        std::unique_ptr<MotionPath> read = source.readIndexedPath(name);
        if (!read) allRead = false;
        // A failed read still reaches add, which ignores a null path.
        add(std::move(read));
    }
    return allRead;
}

std::shared_ptr<const MotionPath> PathTable::randomPath(PathRecordSource *source) {
    // A failed load is not fatal: the pick is made among whatever paths did load.
    if (source) (void)loadAll(*source);
    if (paths_.empty()) return nullptr;
    random_.seed(source ? source->milliseconds() : gameClock().now());
    // With 5 paths and a draw of 12, pick is 2, so the third path in iteration order is returned.
    size_t pick = random_.draw() % paths_.size();
    std::shared_ptr<const MotionPath> chosen;
    size_t position = 0;
    paths_.forEach([&](const RtString &, const std::shared_ptr<const MotionPath> &path) {
        if (position++ == pick) chosen = path;
    });
    return chosen;
}

// Returns true even when add drops the record for having no keys; only a read failure gives false.
bool readPathInto(PathTable &table, GuardedReadStream &in) {
    std::unique_ptr<MotionPath> path = readPath(in);
    if (!path) return false;
    table.add(std::move(path));
    return true;
}

}  // namespace tessary
