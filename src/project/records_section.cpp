/*
 * Keeps paths, scripts and actors that their own sections do not describe as named byte files,
 * driven by the kKinds table. Each entry ties a key under "records" to the matching list in the
 * build and in the stored contents, plus a test of whether a stored record is described elsewhere.
 * Packing appends the kept records after the described ones and needs their names already in the
 * build. Unpacking skips every described record.
 */
#include "project/records_section.h"

#include "project/actors_section.h"
#include "project/global_code_section.h"
#include "project/json_values.h"
#include "project/paths_section.h"
#include "project/scripts_section.h"

namespace tessary {

namespace {

// Member pointers let one loop serve all three kinds: `build` selects the list in the game file
// being written, and `contents` selects the list read from a container.
struct RecordKind {
    const char *key;
    std::vector<GameFileRecord> GameFileDescription::*build;
    std::vector<StoredRecord> GameContents::*contents;
    // True for a record that its own section describes field by field: it is not kept as bytes too.
    bool (*described)(const StoredRecord &, const GameContents &);
};

const RecordKind kKinds[] = {
    {"paths", &GameFileDescription::paths, &GameContents::paths,
     [](const StoredRecord &r, const GameContents &c) { return describedPath(r, c) != nullptr; }},
    {"scripts", &GameFileDescription::scripts, &GameContents::scripts,
     [](const StoredRecord &r, const GameContents &c) { return describedScript(r, c).has_value(); }},
    {"actors", &GameFileDescription::actors, &GameContents::actors,
     [](const StoredRecord &r, const GameContents &c) { return describedActor(r, c).has_value(); }},
};

}  // namespace

bool RecordsSection::pack(PackContext &context) const {
    const Json records = context.game.value("records", Json::object());
    for (const RecordKind &kind : kKinds) {
        const Json list = records.value(kind.key, Json::array());
        // Names already taken by the sections that describe records field by field.
        std::set<std::string> names;
        // Seeding the set with the names already in the build makes a record here that repeats a
        // described one a duplicate error.
        for (const GameFileRecord &taken : context.build.game.*kind.build) names.insert(text(taken.name));
        std::string at = std::string("/records/") + kind.key;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json &record = list[i];
            if (!claimName(names, record["name"].get<std::string>(), jsonPath(at, i, "name"), context.error))
                return false;
            // A record without "file" is kept with empty bytes, which matches unpack: it writes no
            // file for empty bytes.
            GameFileRecord out{rtText(record["name"]), {}};
            if (record.contains("file") && !context.folder.read(record["file"].get<std::string>(),
                                                                jsonPath(at, i, "file"), out.bytes, context.error))
                return false;
            (context.build.game.*kind.build).push_back(std::move(out));
            // Each kept script also gets a scriptOrigins entry naming its JSON path, e.g.
            // "/records/scripts/0".
            if (kind.build == &GameFileDescription::scripts)
                context.build.scriptOrigins.push_back({"", jsonPath(at, i)});
        }
    }
    return true;
}

bool RecordsSection::unpack(UnpackContext &context) const {
    Json records = Json::object();
    for (const RecordKind &kind : kKinds) {
        Json list = Json::array();
        for (const StoredRecord &record : context.contents.*kind.contents) {
            if (kind.described(record, context.contents)) continue;
            Json item = {{"name", text(record.name)}};
            if (!record.bytes.empty()) {
                std::string folder = std::string("records/") + kind.key;
                // The preferred file name comes from the record's name; a taken or unsafe name
                // falls back to records/<kind>/file-N.bin.
                std::string file =
                    context.files.claim(folder + "/" + fileNameFor(text(record.name)) + ".bin", folder, ".bin");
                context.files.put(file, record.bytes);
                item["file"] = file;
            }
            list.push_back(item);
        }
        // Empty kinds, and an empty "records" object, are left out of game.json; pack reads their
        // absence as an empty list.
        if (!list.empty()) records[kind.key] = list;
    }
    if (!records.empty()) context.game["records"] = records;
    return true;
}

}  // namespace tessary
